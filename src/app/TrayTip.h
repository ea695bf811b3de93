#pragma once

#include <QString>

// The tray icon's tip: the date text, a line break and the time text, cut to
// 126 characters and "…" when it would reach 128. Pure; any thread.
namespace TrayTip {

constexpr int kLimit = 128;
constexpr int kKept = 126;

QString Text(const QString &dateText, const QString &timeText);

} // namespace TrayTip
