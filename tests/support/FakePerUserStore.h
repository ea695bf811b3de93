/*
 * In-memory per-user settings store. Values are keyed by the lower-cased key path and name joined
 * with a bar, and keys records each lower-cased path that was written or ensured.
 */
#pragma once

#include "platform/IPerUserStore.h"

#include <QMap>
#include <QSet>

// An in-memory store; keys are folded to lower case, as the real store
// compares them case-insensitively. Set failWrites to make writes fail.
class FakePerUserStore : public IPerUserStore {
public:
    std::optional<QString> readValue(const QString &keyPath, const QString &name) const override
    {
        const auto it = values.constFind(id(keyPath, name));
        if (it == values.constEnd())
            return std::nullopt;
        return *it;
    }
    bool writeValue(const QString &keyPath, const QString &name, const QString &value) override
    {
        if (failWrites)
            return false;
        keys.insert(keyPath.toLower());
        values.insert(id(keyPath, name), value);
        return true;
    }
    // Deleting leaves the key path in keys, and it succeeds even when the value was absent.
    bool deleteValue(const QString &keyPath, const QString &name) override
    {
        if (failWrites)
            return false;
        values.remove(id(keyPath, name));
        return true;
    }
    bool ensureKey(const QString &keyPath) override
    {
        // The key is recorded before failWrites is checked, so it appears in keys even when the
        // call reports failure.
        keys.insert(keyPath.toLower());
        return !failWrites;
    }
    // Seeds a value for a test; it bypasses failWrites and leaves keys unchanged.
    void set(const QString &keyPath, const QString &name, const QString &value)
    {
        values.insert(id(keyPath, name), value);
    }
    bool has(const QString &keyPath, const QString &name) const
    {
        return values.contains(id(keyPath, name));
    }

    QMap<QString, QString> values;
    QSet<QString> keys;
    bool failWrites = false;

private:
    static QString id(const QString &keyPath, const QString &name)
    {
        // Both parts are folded, so a path Software\App with name Mode is found by any letter case
        // of either part.
        return keyPath.toLower() + QLatin1Char('|') + name.toLower();
    }
};
