/*
 * Runs one inline-completion search off the user-interface thread and hands back the text to
 * append after the candidate. The constructor keeps two spellings of the candidate: fcmd,
 * lower-cased for the prefix tests, and fucmd for the file system and for delivery. run() tests
 * the shared counter before searching and again before delivering, so a search overtaken by a
 * newer keystroke ends quietly. Search asks the sources in a fixed order and takes the first
 * non-empty tail.
 */
#include "input/TAutoThread.h"

#include "input/FileSystemSource.h"
#include "input/TextOrder.h"

#include <QLocale>
#include <algorithm>

namespace {

const QChar kAliasSeparator = u',';

bool holdsControlCharacter(const QString &text)
{
    // Code units below 0x20 count, so backspace (0x08), tab and escape all qualify.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

}  // namespace

TAutoThread::TAutoThread(const QString &Cmd, std::uint32_t Num, std::int32_t Offers, CompletionSources sources,
                         const std::atomic<std::uint32_t> &sequence, Deliver deliver)
    : fcmd(QLocale().toLower(Cmd)), fucmd(Cmd), fOffers(Offers), fnum(Num), m_sources(std::move(sources)),
      m_sequence(sequence), m_deliver(std::move(deliver))
{
    // The thread pool deletes the runnable once run() returns, so the pointer must not be used
    // after the search is started.
    setAutoDelete(true);
}

void TAutoThread::run()
{
    const auto stale = [this] { return isStale(); };
    if (stale())
        return;
    Search(stale);
    // The counter may have moved while the search ran; testing only before the search would
    // deliver a tail for text the user has already changed.
    if (!NearestCommand.isEmpty() && !stale() && m_deliver)
        m_deliver(fnum, fucmd, NearestCommand);
}

void TAutoThread::Search(const std::function<bool()> &stopRequested)
{
    NearestCommand.clear();
    // Backspace and other control characters reach the search too; they must
    // never bring up a proposal.
    if (holdsControlCharacter(fucmd))
        return;
    // With no callable, which is the default, stop() is always false, so a direct Search() call
    // runs every source it needs.
    const auto stop = [&] { return stopRequested && stopRequested(); };

    if ((fOffers & CompletionSource::History) && !stop())
        NearestCommand = FromHistory();
    if (NearestCommand.isEmpty() && (fOffers & CompletionSource::MagicWords) && !stop())
        NearestCommand = FromMagicWords();
    if (NearestCommand.isEmpty() && (fOffers & CompletionSource::Builtins) && !stop())
        NearestCommand = FromBuiltins();
    if (NearestCommand.isEmpty() && (fOffers & CompletionSource::FileSystem) && !stop())
        NearestCommand = FromFileSystem(stopRequested);
}

QString TAutoThread::FromHistory() const
{
    const QStringList &history = m_sources.history;
    // Most lines differ in their first character already: comparing that one
    // folded before the full test keeps a long history cheap to scan.
    const QChar first = fcmd.isEmpty() ? QChar() : fcmd.at(0);
    // There is no quick test for an empty candidate, or when the candidate starts with half of a
    // surrogate pair, whose folded unit need not match how startsWith folds the whole code point.
    const bool quickTest = !first.isNull() && !first.isSurrogate();
    const char16_t foldedFirst = first.toCaseFolded().unicode();
    // Scanning runs from the end of the list: with history "make", "make install" and candidate
    // "ma", the tail is "ke install".
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        const QString &entry = history.at(i);
        if (quickTest && (entry.isEmpty() || entry.at(0).toCaseFolded().unicode() != foldedFirst))
            continue;
        if (entry.startsWith(fcmd, Qt::CaseInsensitive))
            return entry.mid(fcmd.size());
    }
    return QString();
}

QString TAutoThread::FromMagicWords() const
{
    const TMagicWordSnapshot &library = m_sources.library;
    const TextOrder order;
    for (qsizetype i = m_sources.firstMagicWordNotBefore(fcmd, order); i < library.size(); ++i) {
        const QString &field = library.at(i).MagicWord;
        if (field.startsWith(fcmd, Qt::CaseInsensitive)) {
            // Only the first comma-separated name is offered, followed by a space: for field
            // "editor,ed" and candidate "ed" the tail is "itor ".
            const QString firstName = field.section(kAliasSeparator, 0, 0);
            return firstName.mid(fcmd.size()) + u' ';
        }
        // The library is sorted: nothing further on can start with fcmd.
        if (order.compare(field, fcmd) > 0)
            break;
    }
    return QString();
}

QString TAutoThread::FromBuiltins() const
{
    for (const QString &word : m_sources.builtins) {
        if (word.startsWith(fcmd, Qt::CaseInsensitive))
            return word.mid(fcmd.size());
    }
    return QString();
}

QString TAutoThread::FromFileSystem(const std::function<bool()> &stopRequested) const
{
    return FileSystemSource::completionTail(m_sources.expand(fucmd), m_sources.homeFolder, stopRequested);
}
