/*
 * Builds the confirmation shown before a simulado is handed in and turns the user's choice into a
 * bool. ask() starts the chain: content() builds the body from the rows that stats() returns, and
 * handInStatRow() makes a widget of each. stats() decides whether questions are left blank, and
 * content() reads that from the number of rows, so the blank count and the warning appear
 * together. No state is kept between calls.
 */
#include "features/screens/simulations/widgets/exam/exam_submit_dialog.h"

#include "core/widgets/custom_dialog.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kHandInDialogGlyph = 0xE152;
constexpr char32_t kHandInAnsweredGlyph = 0xE07C;
constexpr char32_t kHandInBlankGlyph = 0xE076;
constexpr qreal kHandInStatIcon = 16;
constexpr double kHandInWarningFill = 0.12;
constexpr double kHandInWarningEdge = 0.35;

// The label has no parent yet, so the caller must add it to a layout, which hands it to the
// layout's widget. Plain text keeps Qt from reading the string as rich text.
QLabel *handInLabel(const QString &text, const QColor &colour, const QFont &font)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

QWidget *handInStatRow(const ExamDialogStat &stat)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ui::space::GapSmall);
    layout->addWidget(new ui::IconGlyphView(ui::IconGlyph{stat.icon, kHandInStatIcon, stat.color}));
    layout->addWidget(handInLabel(stat.label + QStringLiteral(": "), ui::color::TextBody, ui::font(ui::FontRole::BodyMedium)));
    layout->addWidget(handInLabel(stat.value, stat.color, ui::font(ui::TextStyle{14, ui::FontWeight::SemiBold})));
    layout->addStretch();
    // Icon, label and value are separate widgets, so the row itself carries the joined text for
    // assistive tools, for example "Respondidas: 3 de 10".
    row->setAccessibleName(stat.label + QStringLiteral(": ") + stat.value);
    row->setObjectName(QStringLiteral("examDialogStat"));
    return row;
}
} // namespace

QList<ExamDialogStat> ExamSubmitDialog::stats(int answered, int total, int pending)
{
    QList<ExamDialogStat> out{{kHandInAnsweredGlyph, QStringLiteral("Respondidas"), QStringLiteral("%1 de %2").arg(answered).arg(total),
                               ui::color::Success}};
    // The answered row always comes first; the blank row follows only when some are missing. With
    // 3 of 10 answered and 7 pending the list holds "3 de 10" and "7"; with 10 of 10 it holds one
    // row. The test uses total minus answered, while the number shown is pending as passed in.
    if (total - answered > 0)
        out << ExamDialogStat{kHandInBlankGlyph, QStringLiteral("Em branco"), QString::number(pending), ui::color::Warning};
    return out;
}

QWidget *ExamSubmitDialog::content(int answered, int total, int pending)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    const QList<ExamDialogStat> rows = stats(answered, total, pending);
    column->addWidget(handInStatRow(rows.first()));
    column->addWidget(handInLabel(QStringLiteral("Depois de enviar não dá para mudar nenhuma resposta."), ui::color::TextMuted,
                                 ui::font(ui::FontRole::BodySmall)));
    if (rows.size() > 1) {
        column->addWidget(handInStatRow(rows.at(1)));
        auto *warning = handInLabel(QString::fromUtf8(kWarning), ui::color::Warning, ui::font(ui::FontRole::BodySmall));
        // The style sheet below selects the label by this name, so both must change together.
        warning->setObjectName(QStringLiteral("examDialogWarning"));
        warning->setContentsMargins(ui::space::PaddingControl, ui::space::GapSmall, ui::space::PaddingControl, ui::space::GapSmall);
        warning->setAutoFillBackground(true);
        const QColor fill = ui::withAlpha(ui::color::Warning, kHandInWarningFill);
        const QColor edge = ui::withAlpha(ui::color::Warning, kHandInWarningEdge);
        warning->setStyleSheet(QStringLiteral("QLabel#examDialogWarning { background: rgba(%1,%2,%3,%4); border: 1px solid rgba(%5,%6,%7,%8);"
                                              " border-radius: 8px; }")
                                   .arg(fill.red()).arg(fill.green()).arg(fill.blue()).arg(fill.alpha())
                                   .arg(edge.red()).arg(edge.green()).arg(edge.blue()).arg(edge.alpha()));
        column->addWidget(warning);
    }
    return body;
}

QCoro::Task<bool> ExamSubmitDialog::ask(QWidget *context, int answered, int total, int pending)
{
    CustomDialogOptions options;
    options.content = content(answered, total, pending);
    options.iconColor = ui::color::Accent.color();
    options.secondaryAction = DialogAction{.label = QStringLiteral("Voltar"), .callback = DialogAction::returning(false)};
    DialogAction send{.label = QStringLiteral("Enviar respostas"), .icon = kHandInDialogGlyph, .callback = DialogAction::returning(true)};
    const std::optional<bool> yes =
        co_await CustomDialog::show<bool>(context, kHandInDialogGlyph, std::move(send), QStringLiteral("Finalizar simulado?"), std::move(options));
    // A dialog closed without a choice gives no value, which counts as not sending: only the send
    // action's true leads to true.
    co_return yes.value_or(false);
}

} // namespace kelvra
