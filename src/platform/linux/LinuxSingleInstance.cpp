/*
 * Keeps one primary process per user and display: the first start to take the lock file becomes
 * primary and listens on a socket, and later starts connect and hand their command over.
 * tryBecomePrimary runs first; when it returns false, the caller uses sendToPrimary, which retries
 * the connection, writes one encoded frame and waits for a one-byte answer. On the primary,
 * acceptConnections checks each peer's user id through m_peerUidReader and passes allowed sockets
 * to serve. serve decodes frames with a codec owned by that connection and emits messageReceived
 * for each message after acknowledging it.
 */
#include "platform/linux/LinuxSingleInstance.h"

#include "platform/IDebugOutput.h"
#include "platform/InstanceMessageCodec.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kConnectRetryPauseMs = 50;

// Any character other than a letter, digit or '-' becomes '_', so ":0" gives "_0" and ":1.0" gives
// "_1_0". DISPLAY wins over WAYLAND_DISPLAY, and the result is empty when neither is set.
QString sanitisedDisplayName()
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    for (QChar &ch : display) {
        if (!ch.isLetterOrNumber() && ch != u'-')
            ch = u'_';
    }
    return display;
}

} // namespace

LinuxSingleInstance::LinuxSingleInstance(IDebugOutput &debug, const QString &directory, const QString &name,
                                         QObject *parent)
    : ISingleInstance(parent), m_debug(debug), m_socketPath(directory + u'/' + name + QStringLiteral(".socket")),
      m_lock(directory + u'/' + name + QStringLiteral(".lock"))
{
    // Stale only when the owner process is gone, never by age.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &LinuxSingleInstance::acceptConnections);
}

// Only a listening primary removes the socket file; a secondary never listened and must leave the
// primary's file in place.
LinuxSingleInstance::~LinuxSingleInstance()
{
    if (m_server.isListening()) {
        m_server.close();
        QLocalServer::removeServer(m_socketPath);
    }
}

QString LinuxSingleInstance::defaultDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An XDG_RUNTIME_DIR that names a missing folder is treated as unset.
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString LinuxSingleInstance::defaultName()
{
    const QString display = sanitisedDisplayName();
    return display.isEmpty() ? QStringLiteral("vornadel") : QStringLiteral("vornadel-") + display;
}

InstanceMessage LinuxSingleInstance::messageFromThisProcess(const QString &commandText)
{
    // XDG_ACTIVATION_TOKEN is preferred; DESKTOP_STARTUP_ID is read only when it is empty or
    // unset.
    QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    return {QDir::currentPath(), commandText, token};
}

bool LinuxSingleInstance::isPeerAllowed(std::optional<uid_t> peerUid, uid_t ownUid)
{
    // A peer whose user id could not be read is refused, as is any user id other than this
    // process's own.
    return peerUid && *peerUid == ownUid;
}

std::optional<uid_t> LinuxSingleInstance::peerUidOfSocket(qintptr socketDescriptor)
{
    // The answer counts only if the kernel filled the whole ucred structure; a failed call or a
    // short answer gives nothing.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool LinuxSingleInstance::tryBecomePrimary()
{
    // Once primary, later calls keep returning true without touching the server again.
    if (m_lock.isLocked())
        return true;
    // With a zero timeout, a live owner's lock makes this fail at once instead of waiting.
    if (!m_lock.tryLock(0))
        return false;
    // Whoever held the lock before is gone; its socket file may remain.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // The lock alone decides who is primary, so a failed listen is only traced and true is still
    // returned. Later starts then find no server, and sendToPrimary gives them false once its
    // retry time has passed.
    if (!m_server.listen(m_socketPath)) {
        m_debug.trace(QStringLiteral("Vornadel cannot listen for further starts at %1: %2")
                          .arg(m_socketPath, m_server.errorString()));
    }
    return true;
}

bool LinuxSingleInstance::sendToPrimary(const InstanceMessage &message)
{
    // An empty frame means the codec could not encode the message, so nothing is sent.
    const QByteArray frame = InstanceMessageCodec::encode(message);
    if (frame.isEmpty())
        return false;

    QLocalSocket socket;
    // Connection attempts repeat kConnectRetryPauseMs apart until kConnectRetryMs has passed in
    // all.
    QDeadlineTimer connectDeadline(kConnectRetryMs);
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(connectDeadline.remainingTime())))
            break;
        if (connectDeadline.hasExpired())
            return false;
        // The primary may hold the lock but not listen yet.
        QThread::msleep(kConnectRetryPauseMs);
    }
    socket.write(frame);
    // Writing and waiting for the answer share one kAcknowledgeWaitMs deadline rather than each
    // getting their own.
    QDeadlineTimer answerDeadline(kAcknowledgeWaitMs);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(answerDeadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(answerDeadline.remainingTime())))
            return false;
    }
    char answer = 0;
    // The result is true only when the first byte back is kAcknowledgement; any other byte counts
    // as refusal.
    return socket.getChar(&answer) && answer == kAcknowledgement;
}

void LinuxSingleInstance::acceptConnections()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        const std::optional<uid_t> peer = m_peerUidReader(socket->socketDescriptor());
        if (!isPeerAllowed(peer, geteuid())) {
            m_debug.trace(QStringLiteral("Vornadel refused a command from user %1")
                              .arg(peer ? QString::number(*peer) : QStringLiteral("unknown")));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void LinuxSingleInstance::serve(QLocalSocket *socket)
{
    auto codec = std::make_shared<InstanceMessageCodec>();
    // Every connection is aborted kIncompleteMessageLimitMs after it is accepted if it is still
    // open. Because the socket is the timer's context, deleting the socket first cancels the
    // timer.
    QTimer::singleShot(kIncompleteMessageLimitMs, socket, &QLocalSocket::abort);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The shared codec outlives each call of this handler and keeps partial frames between
    // readyRead signals.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, codec] {
        codec->feed(socket->readAll());
        if (codec->hasError()) {
            m_debug.trace(QStringLiteral("Vornadel refused a malformed command message"));
            socket->abort();
            return;
        }
        for (const InstanceMessage &message : codec->takeMessages()) {
            // The acknowledgement is flushed before messageReceived is emitted, so the sender's
            // wait does not depend on how long the receivers take.
            socket->putChar(kAcknowledgement);
            socket->flush();
            emit messageReceived(message);
        }
    });
}
