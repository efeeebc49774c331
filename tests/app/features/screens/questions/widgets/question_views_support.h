#pragma once
// What the question view tests share: the packed fonts (text, icons, formulas), a bank
// scope over a notifier of a real settings file, a shown host window of a given width,
// and screen-reader reads of what a view shows.

#include "features/screens/questions/models/alternative_model.h"
#include "features/screens/questions/services/questions_display_notifier.h"
#include "features/screens/questions/widgets/shared/questions_theme_scope.h"
#include "platform/storage/settings_store.h"
#include "platform/text/math_fonts.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace kelvra::test {

inline void loadQuestionFonts()
{
    QVERIFY(ui::loadKitFonts(buildDataPath(u"fonts")));
    (void)loadMathFonts(buildDataPath(u"fonts"));  // counts only faces new to this run
    QVERIFY(mathFontsAvailable());
}

// A bank scope in a window of its own, holding one view in a column.
struct BankHost {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<QuestionsDisplayNotifier> notifier;
    std::unique_ptr<QuestionsThemeScope> scope;
    QWidget *column = nullptr;

    explicit BankHost(int width, int height = 800)
    {
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.json")));
        notifier = std::make_unique<QuestionsDisplayNotifier>(QuestionsSettingsService(store.get()));
        scope = std::make_unique<QuestionsThemeScope>(notifier.get());
        column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        scope->setChild(column);
        scope->resize(width, height);
        scope->show();
        (void)QTest::qWaitForWindowExposed(scope.get());
    }

    // Fills the column with the bank's page colour, for pictures of the views.
    void paintPage()
    {
        QPalette p = column->palette();
        p.setColor(QPalette::Window, notifier->scaffoldBackground());
        column->setPalette(p);
        column->setAutoFillBackground(true);
    }

    // Places view at the top of the column; returns it.
    template <class View>
    View *place(View *view)
    {
        auto *layout = static_cast<QVBoxLayout *>(column->layout());
        layout->insertWidget(layout->count() - 1, view);
        view->show();
        QCoreApplication::processEvents();
        return view;
    }
};

inline QString spokenDescription(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Description) : QString();
}

inline QAccessible::State spokenState(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->state() : QAccessible::State();
}

inline AlternativeModel alternative(const QString &id, qint64 order, std::optional<QString> text,
                                    std::optional<QString> image = std::nullopt)
{
    AlternativeModel a;
    a.id = id;
    a.orderIndex = order;
    a.text = std::move(text);
    a.imageUrl = std::move(image);
    return a;
}

} // namespace kelvra::test
