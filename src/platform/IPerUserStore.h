#pragma once

#include <QString>
#include <optional>

// The per-user store of a few named values, addressed by key path and value
// name exactly as the registry would be ("Software\Kestor Systems\Vornadel",
// "SettingsPath"). Key paths and names compare case-insensitively.
// Called on the user-interface thread.
class IPerUserStore {
public:
    static inline const QString kProgramKey = QStringLiteral("Software\\Kestor Systems\\Vornadel");
    static inline const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    static inline const QString kRunValueName = QStringLiteral("Vornadel");

    virtual ~IPerUserStore() = default;
    virtual std::optional<QString> readValue(const QString &keyPath, const QString &name) const = 0;
    // False when the value could not be stored.
    virtual bool writeValue(const QString &keyPath, const QString &name, const QString &value) = 0;
    // Deleting a value that does not exist succeeds.
    virtual bool deleteValue(const QString &keyPath, const QString &name) = 0;
    // Creates the key when missing; false when it cannot be created.
    virtual bool ensureKey(const QString &keyPath) = 0;
};
