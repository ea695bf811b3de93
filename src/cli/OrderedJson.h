#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// One compact JSON object with its keys in the order given (QJsonObject sorts
// them), so the output reads in the order of the record's fields.
inline QString orderedJsonLine(const QList<QPair<QString, QJsonValue>> &fields)
{
    QByteArray line = "{";
    for (const auto &[key, value] : fields) {
        if (line.size() > 1)
            line += ',';
        // Serialising a one-element array is the cheapest way to get Qt's own
        // escaping for both the key and the value.
        const QByteArray pair = QJsonDocument(QJsonArray{key, value}).toJson(QJsonDocument::Compact);
        const qsizetype comma = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact).size() - 1;
        line += pair.mid(1, comma - 1) + ':' + pair.mid(comma + 1, pair.size() - comma - 2);
    }
    line += '}';
    return QString::fromUtf8(line);
}
