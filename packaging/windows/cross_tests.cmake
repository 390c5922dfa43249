# A Windows build made on Debian runs its test programs under wine64 in one prefix of the build
# folder; bin/ holds the Qt and mingw DLLs and the plugins beside the program (see CMakeLists.txt).
find_program(AVELOR_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(AVELOR_WINE64 wine64)
set(AVELOR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "The wine prefix the tests run in")
if(AVELOR_WINE64)
  # One program as the emulator (ctest's test listing takes no list of words for it).
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
# Debian's googletest package ships the sources, built here with the same cross compiler.
set(AVELOR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows tests")
# The areas whose tests run as Windows programs: no window is needed for them (the writers and
# the batch commands included); the window itself is tried by tests/windows.
set(AVELOR_WINDOWS_TEST_AREAS core logdata analysis files export batch CACHE STRING "Test areas built for Windows")
# Cases left to the Linux run, where what they check needs that system:
set(AVELOR_WINDOWS_SKIPPED_TESTS
  # they read the results back with Debian programs (python3-openpyxl, poppler), which a Windows
  # program cannot start; the Windows outputs are compared with the Linux ones in tests/windows
  SpreadsheetExport.*
  MainWindowExports.*
  PrintCommands.*
  CancelledJobs.AListOfMoreThanAHundredPagesIsAskedFirstWithItsPageCount
  BatchRun.WorkbookHoldsWhatFileExportLogShows
  BatchRun.PdfHoldsThePagesOfThePrintMenu
  # they make a folder unwritable through Unix permissions and capabilities, which Wine ignores
  RenameTest.FailureTellsAndKeepsTheLogUnderItsName
  PointNotesTest.AReadOnlyDataFolderKeepsTheLogAndTheListAsTheyWere
  LogFileTest.OpenCopyFailureTellsAndOpensNothing
  LogFileTest.DeleteThatFailsTellsAndKeepsTheLogOpen
  NoteRewriteTest.AReadOnlyDataFolderLeavesTheLogIntact
  ImportTest.CopyFailureTellsNamesTheFilesAndOpensNothing
  FilteredLogTest.AReadOnlyDataFolderSavesNothingAndSaysSo
  # it expects the C library's English reasons; Windows gives its own, in the system's language
  BatchFailures.StatusOneLineAndNothingWritten
  # it counts the files of a folder while a QSaveFile is open: Linux keeps its temporary file nameless
  SafeFileOps.NothingWrittenIsRefusedAndTheEarlierFileStays)
