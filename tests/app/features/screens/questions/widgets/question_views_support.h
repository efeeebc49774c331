#pragma once
// What the question view tests share: the packed fonts (text, icons, formulas), a bank
// scope over a notifier of a real settings file, a shown host window of a given width,
// and screen-reader reads of what a view shows.

#include "core/models/alternative_model.h"
#include "core/models/question_model.h"
#include "local_backend/local_backend.h"
#include "platform/json/json.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/storage/settings_store.h"
#include "platform/text/math_fonts.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"
#include "support/try_wait.h"

#include <QAccessible>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

// The page behind the views, in the bank's scaffold colour.
class BankBackdrop : public QuestionsThemedView {
public:
    using QuestionsThemedView::QuestionsThemedView;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), notifier().scaffoldBackground());
    }
};

// The column cut into window-sized pages, as a student scrolling through it sees them,
// saved only when KELVRA_SNAPSHOT_DIR names a folder.
inline void saveSnapshotPages(QWidget *column, QSize window, const QString &name)
{
    const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QPixmap whole = column->grab();
    for (int top = 0, page = 0; top < whole.height(); top += window.height(), ++page)
        whole.copy(QRect(0, top, window.width(), window.height()))
            .save(QDir(dir).filePath(QStringLiteral("%1-p%2.png").arg(name).arg(page)));
}

// One seeded question as the bank reads it from the local backend.
inline QuestionModel fetchSeededQuestion(backend::LocalBackend &backend, QNetworkAccessManager &net, const QString &id)
{
    QNetworkRequest request(QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/rpc/get_question_by_id")));
    request.setRawHeader("apikey", backend.publishableKey().toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = net.post(request, toJsonBytes(Json{{"p_id", id}}));
    if (!kelvra::test::waitUntil([reply] { return reply->isFinished(); }, 5000))
        qWarning("no answer for %s", qPrintable(id));
    const Json row = parseJson(reply->readAll()).value_or(Json());
    reply->deleteLater();
    return QuestionModel::fromJson(row);
}

} // namespace kelvra::test
