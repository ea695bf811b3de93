/*
 * Built-in functions are looked up by name, ignoring letter case. The three groups are joined into
 * one table the first time it is needed, and each entry is indexed under its lower-cased name.
 * find lower-cases the query the same way and returns a pointer into that table, or null when no
 * name matches.
 */
#include "engine/VbFunctions.h"

#include <QHash>

namespace VbFunctions {
namespace {

struct Table {
    QList<VbFunction> functions;
    QHash<QString, qsizetype> indexByLowerName;

    Table()
    {
        functions = mathFunctions() + conversionFunctions() + textFunctions();
        // QHash::insert replaces an earlier index, so if two entries share a lower-cased name, the
        // later entry wins.
        for (qsizetype i = 0; i < functions.size(); ++i)
            indexByLowerName.insert(QString::fromLatin1(functions[i].name).toLower(), i);
    }
};

const Table &table()
{
    // A function-local static is built on the first call and then shared, so the pointers that
    // find returns stay valid for the rest of the program.
    static const Table instance;
    return instance;
}

}  // namespace

const VbFunction *find(QStringView name)
{
    const Table &functions = table();
    const auto found = functions.indexByLowerName.constFind(name.toString().toLower());
    return found == functions.indexByLowerName.constEnd() ? nullptr : &functions.functions[*found];
}

}  // namespace VbFunctions
