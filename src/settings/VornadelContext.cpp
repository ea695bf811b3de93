/*
 * Owns the settings, the magic-word library and the command history, and runs their start-up load
 * and exit save. StartUpLoad picks the data folder (the stored SettingsPath value, or the program
 * folder when the portable marker file sits beside the program), then LoadAll sets the file paths
 * and reads the settings, the history and the library, and the stored JotFilename replaces the
 * default jot path. History entries starting with "~" mark failed commands; PurgeHistory drops
 * them, along with empty and builtin entries, before the history is written. SaveSettings runs its
 * three writing steps each inside guarded(), so a failure is shown to the user and the later steps
 * still run.
 */
#include "settings/VornadelContext.h"

#include "library/LibraryWriteError.h"
#include "library/TMagicWordList.h"
#include "platform/IDebugOutput.h"
#include "platform/IPerUserStore.h"
#include "platform/IUserNotifier.h"
#include "settings/HistoryFile.h"
#include "settings/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Passed to GetSpecialFolder to find the base of the per-user data folder when no data folder is
// set.
constexpr int kAppDataFolderIndex = 6;
const QString kPerUserFolderName = QStringLiteral("Vornadel");

QString withTrailingSlash(const QString &folder)
{
    // Only '/' is checked: "/data" becomes "/data/", and "/data/" stays as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// "~/" is how a Linux user writes a folder below the home folder.
QString expandHome(const QString &folder)
{
    // sliced(1) drops only the tilde, so "~/cfg" becomes the home path + "/cfg"; a form like
    // "~name" is left unchanged.
    if (folder == u'~' || folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.sliced(1);
    return folder;
}

// Thrown inside a guarded step for failures reported as values.
class StepFailed : public std::runtime_error {
public:
    // Keeps the QString so the text reaches the user without going through std::string.
    explicit StepFailed(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Runs one step of the exit save; an error is shown to the user and the
// sequence goes on.
template <typename Step>
void guarded(IUserNotifier &notifier, Step step)
{
    // StepFailed derives from std::runtime_error, so it has to be caught before std::exception;
    // exceptions of any other type leave this function.
    try {
        step();
    } catch (const StepFailed &error) {
        notifier.showMessage(error.message());
    } catch (const LibraryWriteError &error) {
        notifier.showMessage(error.message());
    } catch (const std::exception &error) {
        notifier.showMessage(QString::fromUtf8(error.what()));
    }
}

}  // namespace

VornadelContext::VornadelContext(Services services, const QString &programPath, const QString &shortDatePattern)
    : m_services(services), m_programPath(programPath)
{
    // Created here and reset only in FreeProgramObjects, so the settings exist for the whole life
    // of the context until then.
    oSettings = std::make_unique<TVornadelSettings>(m_services.store, m_services.screen, m_services.clock,
                                                    m_services.debug, programPath, shortDatePattern);
}

VornadelContext::~VornadelContext()
{
    FreeProgramObjects();
}

QString VornadelContext::ProgramFolder() const
{
    return withTrailingSlash(QFileInfo(m_programPath).absolutePath());
}

void VornadelContext::StartUpLoad()
{
    // LoadAll sets the default jot path, which ApplyJotFilename then overrides, so the order
    // matters.
    LoadAll(ResolveDataFolder());
    ApplyJotFilename();
}

QString VornadelContext::ResolveDataFolder()
{
    m_services.store.ensureKey(IPerUserStore::kProgramKey);
    QString folder =
        m_services.store.readValue(IPerUserStore::kProgramKey, QStringLiteral("SettingsPath")).value_or(QString());
    // The portable marker wins over the stored SettingsPath value.
    if (QFileInfo::exists(ProgramFolder() + kPortableMarkerName))
        folder = ProgramFolder();
    return folder;
}

void VornadelContext::ApplyJotFilename()
{
    if (!oSettings)
        return;
    if (const auto jot = m_services.store.readValue(IPerUserStore::kProgramKey, QStringLiteral("JotFilename")))
        oSettings->JotFilePath = *jot;
}

void VornadelContext::LoadAll(const QString &dataFolder)
{
    IDebugOutput &debug = m_services.debug;
    // A folder named without its trailing separator would otherwise put the
    // files beside the folder under mangled names ("/dataVornadel.ini").
    const bool perUserDefault = dataFolder.isEmpty();
    oSettings->UserDataPath = perUserDefault
                                  ? GetSpecialFolder(kAppDataFolderIndex) + u'/' + kPerUserFolderName + u'/'
                                  : withTrailingSlash(expandHome(dataFolder));
    CreateDataFolder(oSettings->UserDataPath, perUserDefault);

    // Default paths are derived from UserDataPath before LoadFromFile, which reads its file from
    // that same folder.
    oSettings->UserZDSFile = oSettings->UserDataPath + kLibraryFileName;
    oSettings->JotFilePath = oSettings->UserDataPath + kJotFileName;

    debug.trace(QStringLiteral("Start Loading Settings"));
    oSettings->LoadFromFile();
    debug.trace(QStringLiteral("Done Loading Settings"));

    debug.trace(QStringLiteral("Start Loading History"));
    LoadHistory();
    debug.trace(QStringLiteral("Done Loading History"));

    // The builtin list is used later by PurgeHistory when the history is saved.
    slBuiltins = kBuiltinWords.split(u',');

    LoadLibrary();
}

void VornadelContext::CreateDataFolder(const QString &folder, bool perUserDefault)
{
    if (QFileInfo(folder).isDir())
        return;
    // The per-user configuration folder itself may not exist yet on a fresh
    // account; a folder the user named is created one level only, so that a
    // mistyped path does not grow a tree.
    QDir dir;
    const bool created = perUserDefault ? dir.mkpath(folder) : dir.mkdir(folder);
    if (!created)
        m_services.notifier.showMessage(QStringLiteral("Cannot create profile directory: %1").arg(folder));
}

void VornadelContext::LoadHistory()
{
    slHistory.clear();
    QString error;
    // A failed read leaves the history empty and only traces the error.
    if (const auto entries = HistoryFile::read(HistoryFilePath(), &error))
        slHistory = *entries;
    else
        m_services.debug.trace(error);
    // The position points one past the newest entry.
    iHistoryPos = int(slHistory.size());
}

void VornadelContext::LoadLibrary()
{
    IDebugOutput &debug = m_services.debug;
    // A fresh list on each load replaces any earlier one.
    oMagicWords = std::make_unique<TMagicWordList>();
    debug.trace(QStringLiteral("Start Loading MagicWords"));

    const QString library = oSettings->UserZDSFile;
    if (!QFileInfo::exists(library)) {
        // A library that does not exist yet is treated as UTF-8, so the exit save writes it that
        // way.
        oSettings->UseUTF8 = true;
        if (QFile::copy(ProgramFolder() + kDefaultLibraryName, library)) {
            // An installed starter library is often read-only; the user's copy
            // must stay writable for Setup.
            QFile::setPermissions(library, QFile::permissions(library) | QFile::ReadOwner | QFile::WriteOwner);
            debug.trace(QStringLiteral("Starting with default MagicWords."));
        } else {
            debug.trace(QStringLiteral("Cannot load default MagicWords."));
        }
    }
    oMagicWords->LoadFromFile(library, true, &m_services.notifier);
    debug.trace(QStringLiteral("Done Loading MagicWords"));
}

QString VornadelContext::HistoryFilePath() const
{
    return oSettings ? oSettings->HistoryFilePath() : QString();
}

void VornadelContext::RecordHistoryLine(const QString &line)
{
    // Case-insensitive equality folds character by character, so only entries
    // of the same length can match; checking that first keeps a long history
    // cheap to update on every command.
    const auto removeFirst = [this](const QString &text) {
        for (qsizetype i = 0; i < slHistory.size(); ++i) {
            const QString &entry = std::as_const(slHistory)[i];
            if (entry.size() == text.size() && entry.compare(text, Qt::CaseInsensitive) == 0) {
                slHistory.removeAt(i);
                return;
            }
        }
    };
    // Removes the first match of the plain line and the first match of its failed form, so the
    // command appears once, at the end. Example: with ["ls", "~cd x"], recording "CD X" removes
    // "~cd x" and gives ["ls", "CD X"].
    removeFirst(line);
    removeFirst(u'~' + line);
    slHistory.append(line);
    iHistoryPos = int(slHistory.size());
}

void VornadelContext::MarkLastHistoryFailed()
{
    if (slHistory.isEmpty())
        return;
    // Marks the newest entry as failed; calling this again adds another tilde.
    slHistory.last().prepend(u'~');
}

bool VornadelContext::IsBuiltinWord(const QString &word) const
{
    return slBuiltins.contains(word, Qt::CaseInsensitive);
}

void VornadelContext::PurgeHistory()
{
    // Walks backwards so that removeAt does not shift entries still to be checked.
    for (qsizetype i = slHistory.size() - 1; i >= 0; --i) {
        const QString &entry = slHistory[i];
        if (entry.isEmpty() || entry.startsWith(u'~') || IsBuiltinWord(entry))
            slHistory.removeAt(i);
    }
    // Clamps the position so it stays inside the shorter list.
    iHistoryPos = std::min(iHistoryPos, int(slHistory.size()));
}

bool VornadelContext::WipeHistory()
{
    // If the user says no, nothing is cleared and the method returns false.
    if (!m_services.notifier.askYesNo(kWipeQuestion, false))
        return false;
    slHistory.clear();
    iHistoryPos = 0;
    const QString path = HistoryFilePath();
    // A missing file is not an error; only a failed delete is traced.
    if (!path.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        m_services.debug.trace(QStringLiteral("Cannot delete \"%1\".").arg(path));
    return true;
}

bool VornadelContext::WriteHistoryFile(QString *error) const
{
    return HistoryFile::write(HistoryFilePath(), slHistory, error);
}

bool VornadelContext::WriteCommandHistorySilently()
{
    // Returns false once the settings have been freed.
    return oSettings && oSettings->WriteCommandHistorySilently(slHistory);
}

void VornadelContext::SaveSettings()
{
    IDebugOutput &debug = m_services.debug;
    IUserNotifier &notifier = m_services.notifier;
    debug.trace(QStringLiteral("Vornadel::SaveSettings:Enter"));
    // Protects a call made after FreeProgramObjects.
    if (!oSettings) {
        debug.trace(QStringLiteral("Settings::SaveSettings called after oSettings was nulled."));
        return;
    }

    guarded(notifier, [&] {
        // The library is written only when bSaveVDLOnExit is set.
        if (oSettings->bSaveVDLOnExit && oMagicWords)
            oMagicWords->SaveToFile(oSettings->UserZDSFile, oSettings->UseUTF8);
        debug.trace(QStringLiteral("Vornadel::SaveSettings:WroteMagicWords"));
    });

    // Purging before the write keeps failed, empty and builtin entries out of the saved history.
    PurgeHistory();

    guarded(notifier, [&] {
        QString error;
        if (!WriteHistoryFile(&error))
            throw StepFailed(error);
        debug.trace(QStringLiteral("Vornadel::SaveSettings:WroteHistory"));
    });

    debug.trace(QStringLiteral("Vornadel::SaveSettings:GetProperties"));
    // The window placement is copied in before SaveToFile so that it gets written. While
    // bChaseCursor is set, left and top keep their loaded values and only the width is taken.
    if (m_placementSource) {
        if (const auto placement = m_placementSource()) {
            if (!oSettings->bChaseCursor) {
                oSettings->MainLeft = placement->left;
                oSettings->MainTop = placement->top;
            }
            oSettings->MainWidth = placement->width;
        }
    }

    debug.trace(QStringLiteral("Vornadel::SaveSettings:WriteSettings"));
    // The bool result is ignored. SaveToFile reports its own errors to the debug output, so only
    // exceptions reach the user here.
    guarded(notifier, [&] { oSettings->SaveToFile(); });
    debug.trace(QStringLiteral("Vornadel::SaveSettings:Exit"));
}

void VornadelContext::FreeProgramObjects()
{
    // The library and the history go first and the settings last.
    oMagicWords.reset();
    slHistory.clear();
    iHistoryPos = 0;
    slBuiltins.clear();
    oSettings.reset();
}
