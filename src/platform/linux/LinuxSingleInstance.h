#pragma once

#include "platform/ISingleInstance.h"

#include <QLocalServer>
#include <QLockFile>

#include <functional>
#include <optional>
#include <sys/types.h>

class IDebugOutput;
class QLocalSocket;

// The primary holds a lock file for its whole life (a dead owner's lock is
// taken over at once, so a crash never blocks the next start) and listens on
// a local socket beside it that only its own user can open. Each connection's
// peer is checked once more through the kernel's credentials (SO_PEERCRED):
// a process of another user cannot hand over a command even where the file
// permissions would let it. Messages travel as InstanceMessageCodec frames;
// the primary answers one acknowledgement byte per message.
// User-interface thread only.
class LinuxSingleInstance : public ISingleInstance {
    Q_OBJECT
public:
    // The user id of the process at the other end of a connected socket;
    // nothing when it cannot be learnt.
    using PeerUidReader = std::function<std::optional<uid_t>(qintptr socketDescriptor)>;

    static constexpr int kConnectRetryMs = 2000;
    static constexpr int kAcknowledgeWaitMs = 2000;
    static constexpr int kIncompleteMessageLimitMs = 10000;
    static constexpr char kAcknowledgement = '\x06';

    // Lock "<directory>/<name>.lock" and socket "<directory>/<name>.socket".
    LinuxSingleInstance(IDebugOutput &debug, const QString &directory, const QString &name,
                        QObject *parent = nullptr);
    ~LinuxSingleInstance() override;

    // $XDG_RUNTIME_DIR, or Qt's private per-user fallback when it is unset.
    static QString defaultDirectory();
    // "vornadel" plus the display ("vornadel-_0" for ":0"), so that one user
    // on two displays gets two instances.
    static QString defaultName();
    // This process's working directory and activation token with the text.
    static InstanceMessage messageFromThisProcess(const QString &commandText);
    static bool isPeerAllowed(std::optional<uid_t> peerUid, uid_t ownUid);
    static std::optional<uid_t> peerUidOfSocket(qintptr socketDescriptor);

    bool tryBecomePrimary() override;
    bool sendToPrimary(const InstanceMessage &message) override;

    void setPeerUidReader(PeerUidReader reader) { m_peerUidReader = std::move(reader); }
    QString socketPath() const { return m_socketPath; }

private:
    void acceptConnections();
    void serve(QLocalSocket *socket);

    IDebugOutput &m_debug;
    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
    PeerUidReader m_peerUidReader = &LinuxSingleInstance::peerUidOfSocket;
};
