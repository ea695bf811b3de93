#pragma once

#include "input/CompletionSources.h"

#include <QRunnable>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

// One completion search, started for each character typed at the end of the
// line and run on a worker thread; it deletes itself when done.
//
// It tries the sources whose bits are set in fOffers in the order history,
// MagicWords, built-in words, file system, and stops at the first that yields
// a tail to append (NearestCommand). It reads only its own copy of the
// sources. Between sources and inside the file-system walk it gives up as soon
// as a newer search has started (the shared sequence counter no longer equals
// fnum). A finished search with a result calls `deliver` on the worker thread;
// the receiver moves it to the user-interface thread and checks the sequence
// again there before applying it.
class TAutoThread : public QRunnable {
public:
    using Deliver = std::function<void(std::uint32_t fnum, const QString &fucmd, const QString &NearestCommand)>;

    // User-interface thread. Cmd: the candidate (typed part + the character);
    // Num: the counter's value for this search; sequence: the counter, which
    // must outlive the search.
    TAutoThread(const QString &Cmd, std::uint32_t Num, std::int32_t Offers, CompletionSources sources,
                const std::atomic<std::uint32_t> &sequence, Deliver deliver);

    void run() override;

    // The search itself, on the calling thread; fills NearestCommand.
    // stopRequested() is asked between sources and while walking a folder.
    void Search(const std::function<bool()> &stopRequested = {});

    // Each source alone, as the search runs it: the tail to append or empty.
    QString FromHistory() const;
    QString FromMagicWords() const;
    QString FromBuiltins() const;
    QString FromFileSystem(const std::function<bool()> &stopRequested = {}) const;

    QString fcmd;   // the candidate lower-cased by the user's locale
    QString fucmd;  // the candidate as typed: what the file system is searched with
    std::int32_t fOffers = 0;
    std::uint32_t fnum = 0;
    QString NearestCommand;

private:
    bool isStale() const { return m_sequence.load(std::memory_order_acquire) != fnum; }

    CompletionSources m_sources;
    const std::atomic<std::uint32_t> &m_sequence;
    Deliver m_deliver;
};
