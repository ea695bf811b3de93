/*
 * Runs completion searches on a private pool and applies only the newest search's proposal to the
 * command line. start() increments the shared atomic sequence, copies the sources and hands both
 * to a TAutoThread. That search's callback emits proposalFound, and the queued connection carries
 * it back to applyProposal on the user-interface thread. applyProposal drops the proposal unless
 * its number is still the newest and the line still equals the candidate it was made for.
 */
#include "input/AutoCompleter.h"

#include "input/TAutoThread.h"

#include <QLocale>

namespace {
// Two searches at once keep up with typing; older queued ones end at once as stale.
constexpr int kSearchThreads = 2;
}  // namespace

AutoCompleter::AutoCompleter(CommandBoxText &line, SourcesProvider sources, QObject *parent)
    : QObject(parent), m_line(line), m_sources(std::move(sources))
{
    m_pool.setMaxThreadCount(kSearchThreads);
    connect(this, &AutoCompleter::proposalFound, this, &AutoCompleter::applyProposal, Qt::QueuedConnection);
}

AutoCompleter::~AutoCompleter()
{
    // Searches emit on this object: they must end while it is whole.
    m_sequence.fetch_add(1, std::memory_order_acq_rel);
    m_pool.waitForDone();
}

std::uint32_t AutoCompleter::start(const QString &candidate)
{
    // The number is the value after the increment, so the first search is 1, and each call makes
    // every earlier search's number stale.
    const std::uint32_t fnum = m_sequence.fetch_add(1, std::memory_order_acq_rel) + 1;
    CompletionSources sources = m_sources ? m_sources() : CompletionSources();
    m_limitCaseFolding = sources.limitCaseFolding;
    const std::int32_t offers = sources.offers;
    auto *search = new TAutoThread(candidate, fnum, offers, std::move(sources), m_sequence,
                                   [this](std::uint32_t num, const QString &typed, const QString &tail) {
                                       emit proposalFound(num, typed, tail);
                                   });
    m_pool.start(search);
    return fnum;
}

bool AutoCompleter::applyProposal(std::uint32_t fnum, const QString &candidate, const QString &tail)
{
    // The line must equal the candidate exactly, so a proposal is dropped if the user typed,
    // deleted or moved on since the search started.
    if (fnum != sequence() || m_line.text() != candidate || tail.isEmpty())
        return false;
    // m_limitCaseFolding was stored by the latest start(), which the sequence check above proves
    // is this proposal's own start.
    const QString appended = m_limitCaseFolding ? tail : QLocale().toLower(tail);
    const int start = int(m_line.text().size());
    m_line.setText(m_line.text() + appended);
    m_line.setSelection(start, int(appended.size()));
    emit proposalApplied(fnum);
    return true;
}

void AutoCompleter::waitForSearches()
{
    m_pool.waitForDone();
}
