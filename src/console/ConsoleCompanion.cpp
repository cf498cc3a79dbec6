// orlend.com, the console face of orlend.exe on Windows. orlend.exe is a
// GUI program, so that the window opens without a console flashing up; but
// a console does not wait for a GUI program nor show what it prints. For the
// bare name "orlend", cmd.exe and PowerShell pick orlend.com before
// orlend.exe: it starts orlend.exe beside it with the same arguments and the
// same standard handles, waits for it and returns its exit status. Ctrl+C
// reaches orlend.exe itself, which attaches to this console.
#include <windows.h>

#include <string>

namespace {

// The command line less the program's own name, as Windows splits it: a
// quoted name ends at the next quote, a bare one at the first blank.
std::wstring argumentsOf(const wchar_t* commandLine)
{
    const wchar_t* at = commandLine;
    if (*at == L'"') {
        ++at;
        while (*at && *at != L'"') {
            ++at;
        }
        if (*at) {
            ++at;
        }
    } else {
        while (*at && *at != L' ' && *at != L'\t') {
            ++at;
        }
    }
    return at;
}

std::wstring guiProgramBesideUs()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t slash = path.find_last_of(L"\\/");
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) {
        path.resize(dot);
    }
    return path + L".exe";
}

// The child has the console's events too: this one only waits for it.
BOOL WINAPI waitForTheProgram(DWORD)
{
    return TRUE;
}

} // namespace

int wmain()
{
    const std::wstring program = guiProgramBesideUs();
    std::wstring commandLine = L"\"" + program + L"\"" + argumentsOf(GetCommandLineW());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &child)) {
        const std::string message = "orlend: cannot start orlend.exe beside orlend.com (error " +
                                    std::to_string(GetLastError()) + ")\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(),
                  static_cast<DWORD>(message.size()), &written, nullptr);
        return 3;
    }
    SetConsoleCtrlHandler(waitForTheProgram, TRUE);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 3;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return static_cast<int>(status);
}
