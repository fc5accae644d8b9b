; The Windows installer: makensis -DVERSION=2.4 -DSTAGE=<folder of the files> -DOUTFILE=<setup.exe>
; (scripts/build-windows runs it). It installs for the current user only, into
; %LOCALAPPDATA%\Programs\Tilewright, so that no administrator rights are asked for, with a
; Start-menu entry and an entry in the system's list of installed programs. The uninstaller
; removes what was installed and keeps the user's own things: the settings (in the registry), the
; learned look and the word list cache (in %LOCALAPPDATA%), any file the user saved into the
; folder, and the default word list when the user has edited it.

; A 64-bit installer, as the program is 64-bit: it runs where the program runs (wine without its
; 32-bit part included).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Tilewright"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tilewright"
; Where the installer notes the default word list's time stamp, to tell an edited list at uninstall.
!define INSTALL_KEY "Software\Tilewright\Installer"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PRODUCT}"
VIAddVersionKey "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "${STAGE}\tilewright.ico"
!define MUI_UNICON "${STAGE}\tilewright.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tilewright.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Every file the installer puts down, so that the uninstaller removes exactly these.
!macro ProgramFiles action
  !insertmacro ${action} "tilewright.exe"
  !insertmacro ${action} "tilewright-solve.exe"
  !insertmacro ${action} "tilewright-scan.exe"
  !insertmacro ${action} "tilewright-record.exe"
  !insertmacro ${action} "tilewright-learn.exe"
  !insertmacro ${action} "Quorvane.wav"
  !insertmacro ${action} "tilewright.ico"
  ; The leave values learned with the shipped word list, read beside it.
  !insertmacro ${action} "leave-values.txt"
!macroend
!macro Install name
  File "${STAGE}\${name}"
!macroend
!macro Remove name
  Delete "$INSTDIR\${name}"
!macroend

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !insertmacro ProgramFiles Install
  File "${STAGE}\dictionary.dat"
  SetOutPath "$INSTDIR\templates"
  File "${STAGE}\templates\*.png"
  SetOutPath "$INSTDIR\help"
  File "${STAGE}\help\*.*"
  SetOutPath "$INSTDIR"

  GetFileTime "$INSTDIR\dictionary.dat" $0 $1
  WriteRegStr HKCU "${INSTALL_KEY}" "WordListTime" "$0 $1"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tilewright.exe" "" "$INSTDIR\tilewright.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tilewright.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro ProgramFiles Remove
  ; The default word list goes only as it was installed: an edited one is the user's work.
  ReadRegStr $2 HKCU "${INSTALL_KEY}" "WordListTime"
  GetFileTime "$INSTDIR\dictionary.dat" $0 $1
  ${If} "$0 $1" == $2
    Delete "$INSTDIR\dictionary.dat"
    ; The automaton the program keeps beside the list it was made from.
    Delete "$INSTDIR\dictionary.dat.wordgraph"
  ${EndIf}
  Delete "$INSTDIR\templates\*.png"
  RMDir "$INSTDIR\templates"
  Delete "$INSTDIR\help\*.*"
  RMDir "$INSTDIR\help"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when nothing of the user's is left in it.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${INSTALL_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Tilewright"
SectionEnd
