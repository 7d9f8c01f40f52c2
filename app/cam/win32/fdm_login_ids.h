// The database login window's class and control identifiers, which the program's test driver
// uses too.
#pragma once

inline constexpr wchar_t kDmClassLogin[] = L"TfrmDbLogin";
inline constexpr int kDmIdLoginUserName = 101;
inline constexpr int kDmIdLoginPassword = 102;
