/*
 * Builds the command text that one start sends to the running instance, and classifies the text
 * that instance receives. A switch is matched by name after a leading - or /. The program's own
 * name is recognised by the Windows executable name or by comparing absolute and canonical paths.
 * A received text that ends in the exchange extension is turned into an absolute path against the
 * sender's directory.
 */
#include "app/InstanceCommand.h"

#include <QDir>
#include <QFileInfo>

namespace InstanceCommand {

namespace {

const QString kNewSwitch = QStringLiteral("new");
const QString kRestartSwitch = QStringLiteral("restart");
const QString kWindowsProgramName = QStringLiteral("vd.exe");
const QString kExchangeExtension = QStringLiteral(".zds");
constexpr int kShortestExchangeName = 5;

bool namesThisProgram(const QString &argument, const QString &programPath)
{
    if (argument.contains(kWindowsProgramName, Qt::CaseInsensitive))
        return true;
    // Only arguments that contain a slash are compared as paths, so a bare word never matches,
    // even one equal to the program's file name.
    if (programPath.isEmpty() || !argument.contains(QLatin1Char('/')))
        return false;
    const QFileInfo program(programPath);
    const QFileInfo named(argument);
    if (named.absoluteFilePath() == program.absoluteFilePath())
        return true;
    const QString canonical = named.canonicalFilePath();
    // Canonical paths resolve symbolic links; an empty canonical path means the file does not
    // exist, and it never matches.
    return !canonical.isEmpty() && canonical == program.canonicalFilePath();
}

QString absoluteFrom(const QString &path, const QString &workingDirectory)
{
    // A leading ~ is expanded here: "~/a.zds" becomes the home folder followed by "/a.zds".
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + path.mid(1));
    if (QDir::isAbsolutePath(path) || workingDirectory.isEmpty())
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A relative path is joined to the sender's folder: "lib.zds" from "/tmp" becomes
    // "/tmp/lib.zds".
    return QDir::cleanPath(QDir(workingDirectory).absoluteFilePath(path));
}

} // namespace

bool IsSwitch(const QString &argument, const QString &name)
{
    // The length check rejects "-newer" for "new" and makes sure front() is never read on an empty
    // string.
    if (argument.size() != name.size() + 1)
        return false;
    const QChar lead = argument.front();
    return (lead == QLatin1Char('-') || lead == QLatin1Char('/')) &&
           argument.mid(1).compare(name, Qt::CaseInsensitive) == 0;
}

QString PassCommandLineText(const QStringList &arguments, const QString &programPath)
{
    QString text;
    for (const QString &argument : arguments) {
        if (IsSwitch(argument, kRestartSwitch) || IsSwitch(argument, kNewSwitch))
            continue;
        text += argument + QLatin1Char(' ');
        // The argument is appended before the check, so clearing drops it too and keeps only what
        // follows: "vd.exe x" gives "x ".
        if (namesThisProgram(argument, programPath))
            text.clear();
    }
    return text;
}

Received Classify(const QString &text, const QString &senderWorkingDirectory)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // ".zds" on its own has only four characters, so it is run rather than imported.
    if (trimmed.size() >= kShortestExchangeName && trimmed.endsWith(kExchangeExtension, Qt::CaseInsensitive))
        return {Received::Kind::ImportFile, absoluteFrom(trimmed, senderWorkingDirectory)};
    return {Received::Kind::Run, trimmed};
}

} // namespace InstanceCommand
