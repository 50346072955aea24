// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the version record and the icon of a program file through the Windows API, as the file's
// properties page in Explorer does: the file that BRUSVOL_PROGRAM_FILE names, else this test
// program, which is linked with the program's resource script.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "version.h"

namespace {

std::wstring CheckedFile() {
    if (const wchar_t *named = _wgetenv(L"BRUSVOL_PROGRAM_FILE")) return named;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

std::vector<char> VersionRecord() {
    const std::wstring path = CheckedFile();
    DWORD ignored = 0;
    std::vector<char> record(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (record.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(record.size()), record.data())) {
        return {};
    }
    return record;
}

// The text of one field of the Russian, Windows-1251 string block, in UTF-8.
std::string StringField(std::vector<char> &record, const std::string &name) {
    const std::wstring query =
        L"\\StringFileInfo\\041904E3\\" + std::wstring(name.begin(), name.end());
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(record.data(), query.c_str(), &value, &length)) return "<missing>";
    const std::wstring text(static_cast<const wchar_t *>(value),
                            wcsnlen(static_cast<const wchar_t *>(value), length));
    std::string utf8(text.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

TEST(VersionRecord, HoldsTheFieldsOfTheProgramFile) {
    auto record = VersionRecord();
    ASSERT_FALSE(record.empty()) << "no version record";

    void *value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", &value, &length));
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    const DWORD high = MAKELONG(BRUSVOL_VERSION_MINOR, BRUSVOL_VERSION_MAJOR);
    const DWORD low = MAKELONG(BRUSVOL_VERSION_TWEAK, BRUSVOL_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);

    const struct {
        const char *name;
        const char *text;
    } fields[] = {
        {"CompanyName", BRUSVOL_WEB_DOMAIN},
        {"Comments", "Произведено " BRUSVOL_WEB_DOMAIN},
        {"ProductName", "Brusvol"},
        {"FileVersion", BRUSVOL_VERSION},
        {"ProductVersion", "1.0.0.0"},
        {"FileDescription", ""},
        {"InternalName", ""},
        {"LegalCopyright", ""},
        {"LegalTrademarks", ""},
        {"OriginalFilename", ""},
    };
    for (const auto &field : fields) {
        EXPECT_EQ(StringField(record, field.name), field.text) << field.name;
    }

    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 2 * sizeof(WORD));
    EXPECT_EQ(static_cast<const WORD *>(value)[0], 0x419);
    EXPECT_EQ(static_cast<const WORD *>(value)[1], 1251);
}

TEST(VersionRecord, CarriesThePinwheelIcon) {
    const HMODULE file = LoadLibraryExW(CheckedFile().c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr);
    EXPECT_NE(LoadImageW(file, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0), nullptr);
    FreeLibrary(file);
}

}  // namespace
