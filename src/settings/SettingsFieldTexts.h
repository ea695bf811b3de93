#pragma once

#include <QList>
#include <QString>
#include <utility>

class TVornadelSettings;

// Every field of the settings as a name and a text, in declaration order, for
// inspection (vornadel-cli settings dump) and tests. Booleans are "true" or
// "false", colours and numbers decimal (colours unsigned), fonts
// "name,charset,colour,size,style", lists joined with commas.
QList<std::pair<QString, QString>> SettingsFieldTexts(const TVornadelSettings &settings);
