/*
 * Shows one answer alternative as text, an image, both in that order, or a placeholder when it has
 * neither. Two small predicates decide what counts as present, and both the layout and the
 * accessible name use them, so what is seen and what is spoken follow the same rules.
 */
#include "core/widgets/questions/question/alternative_content.h"

#include "core/widgets/zoomable_image.h"
#include "core/models/alternative_model.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/question_statement.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {

bool hasText(const AlternativeModel &a)
{
    // An empty string counts as no text.
    return a.text && !a.text->isEmpty();
}

bool hasImage(const AlternativeModel &a)
{
    return a.imageUrl.has_value();
}

} // namespace

QString AlternativeContent::spokenText(const AlternativeModel &a)
{
    // Text wins over the image here: an alternative with both is spoken by its text alone.
    if (hasText(a))
        return *a.text;
    if (hasImage(a))
        return QStringLiteral("imagem");
    return QString::fromUtf8(kEmpty);
}

AlternativeContent::AlternativeContent(const AlternativeModel &a, bool isMarkdown, QWidget *parent)
    : QuestionsThemedView(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapped text grows taller as the column narrows, so the parent layout has to ask for a
    // height per width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    if (hasText(a)) {
        QuestionStatement::Options options;
        options.fontSize = kTextSize;
        options.showImages = true;
        options.imageHeight = kImageHeight;
        options.isMarkdown = isMarkdown;
        options.largerInlineMath = true;
        column->addWidget(new QuestionStatement(*a.text, options, this));
    }
    if (hasImage(a)) {
        auto *image = new ZoomableImage(*a.imageUrl, kImageHeight, true, this);
        column->addWidget(image);
    }
    if (!hasText(a) && !hasImage(a)) {
        auto *dash = new QLabel(QString::fromUtf8(kEmpty), this);
        // The size goes through the notifier's scaling, so the placeholder follows the question
        // font setting.
        dash->setFont(ui::font(ui::TextStyle{notifier().scaledFont(kTextSize)}));
        QPalette pal = dash->palette();
        pal.setColor(QPalette::WindowText, notifier().textTertiary());
        dash->setPalette(pal);
        column->addWidget(dash);
    }
    setAccessibleName(spokenText(a));
}

} // namespace kelvra

#include "moc_alternative_content.cpp"
