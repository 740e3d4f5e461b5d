/*
 * Finds every file named Cookies below a folder, hidden ones included, and collects what the
 * caller's function makes of each row, skipping rows for which it returns an empty string.
 */
#include "support/CookieFiles.h"

#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

QStringList CookiesOnDisk(const QString& home,
                          const std::function<QString(const QString& host, const QString& name,
                                                      const QString& value)>& line) {
    QStringList cookies;
    QDirIterator files(home, {u"Cookies"_s}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        {
            // The path doubles as the connection's name. The inner block destroys the database and
            // query objects before removeDatabase, which needs the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, path);
            db.setDatabaseName(path);
            db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
            // A failed open becomes an entry of the result, so the caller sees it.
            if (!db.open())
                cookies << path + u": "_s + db.lastError().text();
            QSqlQuery query(u"SELECT host_key, name, value FROM cookies"_s, db);
            while (query.next())
                if (const QString text = line(query.value(0).toString(), query.value(1).toString(),
                                              query.value(2).toString());
                    !text.isEmpty())
                    cookies << text;
        }
        QSqlDatabase::removeDatabase(path);
    }
    return cookies;
}
