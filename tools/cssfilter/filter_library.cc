/*
 * Opens the filter library, resolves its entry points into typed function pointers and closes it
 * again when the object goes away. One of two implementations is compiled: on Windows the exports
 * are found by ordinal, elsewhere by name. The pointers may be called only after Load has returned
 * true, and only while the FilterLibrary object lives, because its destructor unloads the code
 * they point to.
 */
#include "filter_library.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <vector>

namespace cssfilter::host {

#if defined(_WIN32)

namespace {

std::wstring Widen(const std::string& text) {
    // MultiByteToWideChar fails on a length of zero, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    // The first call only counts the UTF-16 units, the second fills them in. Passing the length
    // instead of -1 leaves the terminator out of the count, so the string has no stray zero at its
    // end.
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    return wide;
}

std::wstring LibraryBesideProgram() {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::wstring path(buffer.data(), length);
    const size_t slash = path.find_last_of(L"\\/");
    // Keeps the separator: "C:\bin\host.exe" becomes "C:\bin\". A path without one becomes empty,
    // which leaves the bare library name.
    path.resize(slash == std::wstring::npos ? 0 : slash + 1);
    return path + L"cssfilter.dll";
}

// A host finds the exports by ordinal: 5 QL_Import, 6 QL_Export, 7 GetFilterInfo.
FARPROC ExportByOrdinal(HMODULE module, WORD ordinal) {
    return GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
}

}  // namespace

FilterLibrary::~FilterLibrary() {
    if (module_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(module_));
    }
}

bool FilterLibrary::Load(const std::string& path, std::string& error) {
    const std::wstring file = path.empty() ? LibraryBesideProgram() : Widen(path);
    HMODULE module = LoadLibraryW(file.c_str());
    if (module == nullptr) {
        error = "cannot load the filter library (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // Stored before the lookups, so the destructor frees the module even when an export is missing
    // and Load returns false.
    module_ = module;
    import = reinterpret_cast<QL_ImportFunction>(reinterpret_cast<void*>(ExportByOrdinal(module, 5)));
    exportStyles = reinterpret_cast<QL_ExportFunction>(reinterpret_cast<void*>(ExportByOrdinal(module, 6)));
    getFilterInfo =
        reinterpret_cast<GetFilterInfoFunction>(reinterpret_cast<void*>(ExportByOrdinal(module, 7)));
    if (import == nullptr || exportStyles == nullptr || getFilterInfo == nullptr) {
        error = "the filter library lacks one of its exports (ordinals 5, 6, 7)";
        return false;
    }
    return true;
}

#else

namespace {

std::string LibraryBesideProgram() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink writes no terminator, so the length it returned bounds the string; its -1 on
    // failure becomes an empty path.
    std::string path(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
    const size_t slash = path.find_last_of('/');
    path.resize(slash == std::string::npos ? 0 : slash + 1);
    // The "./" matters: dlopen searches the system's library directories for a name without a
    // slash, but takes one with a slash as a path.
    return (path.empty() ? std::string("./") : path) + "libcssfilter.so";
}

template <typename Function>
Function Lookup(void* module, const char* name) {
    return reinterpret_cast<Function>(dlsym(module, name));
}

}  // namespace

FilterLibrary::~FilterLibrary() {
    if (module_ != nullptr) {
        dlclose(module_);
    }
}

bool FilterLibrary::Load(const std::string& path, std::string& error) {
    const std::string file = path.empty() ? LibraryBesideProgram() : path;
    // RTLD_NOW makes an unresolved function symbol fail here, with a message, instead of at the
    // first call through a pointer.
    module_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) {
        // dlerror clears its message once read, so it is called once and kept. It may return null,
        // which must not reach the string concatenation.
        const char* reason = dlerror();
        error = std::string("cannot load the filter library: ") + (reason != nullptr ? reason : file.c_str());
        return false;
    }
    import = Lookup<QL_ImportFunction>(module_, "QL_Import");
    exportStyles = Lookup<QL_ExportFunction>(module_, "QL_Export");
    getFilterInfo = Lookup<GetFilterInfoFunction>(module_, "GetFilterInfo");
    if (import == nullptr || exportStyles == nullptr || getFilterInfo == nullptr) {
        error = "the filter library lacks one of QL_Import, QL_Export, GetFilterInfo";
        return false;
    }
    return true;
}

#endif

}  // namespace cssfilter::host
