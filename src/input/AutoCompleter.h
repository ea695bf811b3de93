#pragma once

#include "input/CommandBoxText.h"
#include "input/CompletionSources.h"

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <functional>

// Inline completion of the command box: starts one search (TAutoThread) per
// character typed at the end of the line and appends the newest search's
// proposal to the line as a selected tail.
//
// Threads: start() and everything else run on the user-interface thread; the
// searches run on the completer's own pool over sources copied at start().
// Results come back through a queued signal, and are applied only when no
// newer search has started since and the line still holds exactly what the
// search was for; a stale proposal is never appended. Destroying the
// completer waits for running searches.
class AutoCompleter : public QObject {
    Q_OBJECT
public:
    // Called at each start() for the sources to search (the completer adds
    // nothing of its own).
    using SourcesProvider = std::function<CompletionSources()>;

    AutoCompleter(CommandBoxText &line, SourcesProvider sources, QObject *parent = nullptr);
    ~AutoCompleter() override;

    // Starts a search for `candidate` (the typed part + the typed character)
    // and returns its sequence number.
    std::uint32_t start(const QString &candidate);
    // The sequence number of the newest search.
    std::uint32_t sequence() const { return m_sequence.load(std::memory_order_acquire); }

    // The apply step: appends `tail` selected, lower-cased unless
    // bLimitCaseFolding was set when the search started. Returns false (and
    // changes nothing) for a stale proposal.
    bool applyProposal(std::uint32_t fnum, const QString &candidate, const QString &tail);

    // Blocks until every started search has ended (shutdown, tests); queued
    // proposals are still delivered by the event loop afterwards.
    void waitForSearches();

signals:
    // Emitted on the worker thread; connected queued to applyProposal.
    void proposalFound(std::uint32_t fnum, const QString &candidate, const QString &tail);
    // The line changed by an applied proposal; the view renders it.
    void proposalApplied(std::uint32_t fnum);

private:
    CommandBoxText &m_line;
    SourcesProvider m_sources;
    bool m_limitCaseFolding = true;
    std::atomic<std::uint32_t> m_sequence{0};
    QThreadPool m_pool;  // last member: waited for before the others go
};
