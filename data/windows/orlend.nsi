; orlend's installer for Windows: a 64-bit, per-user install (no
; administrator rights), a Start-menu entry and an uninstaller.
;   makensis -DVERSION=3.1.0 -DSOURCE=folder -DOUTFILE=setup.exe orlend.nsi
Unicode true
Target amd64-unicode
RequestExecutionLevel user
Name "orlend ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\orlend"
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\orlend"

Section "orlend"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${SOURCE}\orlend.exe"
    File "${SOURCE}\orlend.com"
    File "${SOURCE}\README.txt"
    File "${SOURCE}\LICENSE.txt"
    File /r "${SOURCE}\licences"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\orlend.lnk" "$INSTDIR\orlend.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "orlend ${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "orlend developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orlend.exe"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; What the installer put there, and nothing else: the user's settings stay
; in HKCU\Software\orlend.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\orlend.lnk"
    Delete "$INSTDIR\orlend.exe"
    Delete "$INSTDIR\orlend.com"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    RMDir /r "$INSTDIR\licences"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
