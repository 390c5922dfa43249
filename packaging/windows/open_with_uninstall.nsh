; Takes back what open_with_install.nsh offered; the user's logs and settings stay.
DeleteRegValue SHCTX "Software\Classes\.txt\OpenWithProgids" "Avelor.FlightLog"
DeleteRegKey /ifempty SHCTX "Software\Classes\.txt\OpenWithProgids"
DeleteRegKey SHCTX "Software\Classes\Avelor.FlightLog"
DeleteRegKey SHCTX "Software\Classes\Applications\avelor-viewer.exe"
System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
