/*
 * Reads an exchange file into a separate working list, then copies each entry into the context's
 * library, sorts the library and saves it to the user's library file, reporting the outcome
 * through the notifier. The returned count is the size of the working list, also when saving
 * fails.
 */
#include "app/ExchangeFileImport.h"

#include "app/AppStrings.h"
#include "library/LibraryWriteError.h"
#include "library/TMagicWordList.h"
#include "platform/IUserNotifier.h"
#include "settings/VornadelContext.h"

#include <QFileInfo>

namespace ExchangeFileImport {

namespace {

TMagicWordList readWorkingList(const QString &path, IUserNotifier &notifier)
{
    TMagicWordList working;
    // A "dat" suffix in any case, such as Pallimor.DAT, selects the legacy importer; any other
    // suffix goes to the normal loader, which reports read problems through the notifier.
    if (QFileInfo(path).suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0)
        working.ImportLegacyDAT(path);
    else
        working.LoadFromFile(path, false, &notifier);
    return working;
}

} // namespace

int ImportAll(const QString &path, VornadelContext &context, IUserNotifier &notifier)
{
    TMagicWordList *library = context.oMagicWords.get();
    const TVornadelSettings *settings = context.oSettings.get();
    // Without a library or settings there is nowhere to import to, and nothing is reported.
    if (!library || !settings)
        return 0;
    if (!QFileInfo::exists(path)) {
        notifier.showMessage(AppStrings::kImportNotFound.arg(path));
        return 0;
    }
    const TMagicWordList working = readWorkingList(path, notifier);
    for (const TMagicWord &entry : working)
        library->AddClone(entry);
    library->Sort();
    try {
        library->SaveToFile(settings->UserZDSFile, settings->UseUTF8);
    } catch (const LibraryWriteError &error) {
        notifier.showMessage(error.message());
        // The save error is shown instead of the success message, but the entries stay in the
        // library in memory, so their count is still returned.
        return working.Count();
    }
    notifier.showMessage(AppStrings::kImportedAll.arg(working.Count()).arg(path));
    return working.Count();
}

} // namespace ExchangeFileImport
