/*
 * Plays named sound events through one libcanberra context, created and labelled with the
 * application's name and ID in the constructor. If creation fails, the context stays null and
 * playEvent does nothing. eventId turns a display name into the sound-theme event ID that
 * playEvent requests.
 */
#include "platform/linux/CanberraSoundPlayer.h"

#include <QRegularExpression>

#include <canberra.h>

namespace {
const char kApplicationName[] = "Vornadel";
const char kApplicationId[] = "vornadel";
}  // namespace

CanberraSoundPlayer::CanberraSoundPlayer()
{
    // On failure the pointer is reset so the destructor and playEvent skip it.
    if (ca_context_create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return;
    }
    ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, kApplicationName, CA_PROP_APPLICATION_ID,
                            kApplicationId, nullptr);
}

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (m_context)
        ca_context_destroy(m_context);
}

QString CanberraSoundPlayer::eventId(const QString &eventName)
{
    // After lowering, every run of characters other than a-z and 0-9 becomes one dash, and dashes
    // at either end are stripped: " Jot TextDrop!" gives "jot-textdrop". An empty name yields just
    // "vornadel-".
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    QString words = eventName.toLower();
    words.replace(separators, QStringLiteral("-"));
    while (words.startsWith(QLatin1Char('-')))
        words.remove(0, 1);
    while (words.endsWith(QLatin1Char('-')))
        words.chop(1);
    return QStringLiteral("vornadel-") + words;
}

void CanberraSoundPlayer::playEvent(const QString &eventName)
{
    if (!m_context)
        return;
    // Plays asynchronously; CA_ERROR_NOTFOUND (no sound assigned) and
    // CA_ERROR_NOTAVAILABLE (no sound server) are both "nothing to hear".
    const QByteArray id = eventId(eventName).toUtf8();
    // The readable name goes along unchanged as the event's description.
    const QByteArray description = eventName.toUtf8();
    ca_context_play(m_context, 0, CA_PROP_EVENT_ID, id.constData(), CA_PROP_EVENT_DESCRIPTION,
                    description.constData(), nullptr);
}
