; "Open with" offers the viewer for .txt logs; the .txt association itself stays the user's.
WriteRegStr SHCTX "Software\Classes\Avelor.FlightLog" "" "Avelor flight log"
WriteRegStr SHCTX "Software\Classes\Avelor.FlightLog\DefaultIcon" "" "$INSTDIR\bin\avelor-viewer.exe,0"
WriteRegStr SHCTX "Software\Classes\Avelor.FlightLog\shell\open" "" "Open with Avelor"
WriteRegStr SHCTX "Software\Classes\Avelor.FlightLog\shell\open\command" "" '"$INSTDIR\bin\avelor-viewer.exe" "%1"'
WriteRegStr SHCTX "Software\Classes\.txt\OpenWithProgids" "Avelor.FlightLog" ""
WriteRegStr SHCTX "Software\Classes\Applications\avelor-viewer.exe" "FriendlyAppName" "Avelor"
WriteRegStr SHCTX "Software\Classes\Applications\avelor-viewer.exe\SupportedTypes" ".txt" ""
WriteRegStr SHCTX "Software\Classes\Applications\avelor-viewer.exe\shell\open\command" "" '"$INSTDIR\bin\avelor-viewer.exe" "%1"'
System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
