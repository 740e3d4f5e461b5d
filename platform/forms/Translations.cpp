/*
 * Installs up to three translators on the application, one for each catalogue name and folder in a
 * fixed table. Each catalogue is tried on its own, so a missing one leaves its texts untranslated
 * without affecting the others.
 */
#include "platform/forms/Translations.h"

#include "platform/literals/StringLiterals.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

void Install(QCoreApplication* app) {
    const QLocale locale = QLocale::system();
    const QString qtCatalogues = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const std::pair<const char*, QString> catalogues[] = {
        {"corvella", QStringLiteral(":/i18n")},
        {"qtbase", qtCatalogues},
        {"qtwebengine", qtCatalogues},
    };
    for (const auto& [name, folder] : catalogues) {
        auto* translator = new QTranslator(app);
        bool loaded =
            translator->load(locale, QString::fromLatin1(name), QStringLiteral("_"), folder);
        // Chinese of other regions (Singapore, Hong Kong, Macao): the catalogue of its script.
        if (!loaded && locale.language() == QLocale::Chinese)
            loaded = translator->load(QString::fromLatin1(name) +
                                          (locale.script() == QLocale::TraditionalChineseScript
                                               ? u"_zh_TW"_s
                                               : u"_zh_CN"_s),
                                      folder);
        // Qt keeps only a pointer to an installed translator, so it must outlive this call: `app`
        // owns it as its parent. One that loaded nothing is deleted now rather than kept until the
        // application ends.
        if (loaded)
            app->installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace Translations
