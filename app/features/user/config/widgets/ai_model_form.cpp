/*
 * Builds the form for a model's address, name and key, and leaves the decisions to its owner:
 * setState brings in values, the busy flag and the result, while onTest and onSave carry the
 * trimmed fields out. setState remembers the address and name it was last given, which is how it
 * tells a student's edit from its own text. The help and the result wrap, so the height the form
 * needs depends on its width. Both setState and resizeEvent write that height into the minimum
 * height.
 */
#include "features/user/config/widgets/ai_model_form.h"

#include "core/widgets/config_spinner.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kModelTitlePx = 15;
constexpr qreal kModelTextPx = 14;
constexpr qreal kModelHelpPx = 12;
constexpr int kModelFieldHeight = 42;
constexpr int kModelSpinner = 20;

// Word wrap is on for each label made here, which is what makes the form's height follow its
// width. The colour goes into the palette and not a style sheet, so setState can later recolour
// the result the same way.
QLabel *aiModelLabel(const QString &text, qreal px, const QColor &colour, ui::FontWeight weight = ui::FontWeight::Regular)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(ui::TextStyle{.px = px, .weight = weight}));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLineEdit *aiModelLineEdit(const QString &placeholder, const QString &accessibleName)
{
    auto *field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(accessibleName);
    field->setFixedHeight(kModelFieldHeight);
    field->setFont(ui::font(ui::TextStyle{.px = kModelTextPx}));
    // Asks input methods not to capitalise or predict, since an address, a model name or a key has
    // to stay exactly as typed.
    field->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhUrlCharactersOnly);
    // The five colours are filled in by one arg call, by number, so %4 can serve both the
    // selection and the focus border. Keep the numbers and the argument order in step.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                                        " padding: 0 12px; selection-background-color: %4; }"
                                        "QLineEdit:focus { border: 1px solid %4; }"
                                        "QLineEdit:disabled { color: %5; }")
                             .arg(ui::color::Hairline.color().name(), ui::color::TextPrimary.color().name(),
                                  ui::color::Outline.color().name(), ui::color::Accent.color().name(),
                                  ui::color::TextMuted.color().name()));
    return field;
}

// A primary button has the accent colour for fill and border, any other a hairline fill with an
// outline border; both look the same when disabled.
QPushButton *aiModelButton(const QString &text, bool primary)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(kModelFieldHeight);
    button->setFont(ui::font(ui::TextStyle{.px = kModelTextPx, .weight = ui::FontWeight::SemiBold}));
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                                         " padding: 0 18px; }"
                                         "QPushButton:disabled { background: %4; color: %5; border-color: %4; }")
                              .arg(primary ? ui::color::Accent.color().name() : ui::color::Hairline.color().name(),
                                   ui::color::TextPrimary.color().name(),
                                   primary ? ui::color::Accent.color().name() : ui::color::Outline.color().name(),
                                   ui::color::Hairline.color().name(), ui::color::TextMuted.color().name()));
    return button;
}
} // namespace

// The fields, buttons and spinner are made without a parent and get one when the layouts take them
// in.
AiModelForm::AiModelForm(QWidget *parent)
    : QWidget(parent),
      m_url(aiModelLineEdit(QStringLiteral("Endereço: http://127.0.0.1:8080/v1"), QStringLiteral("Endereço do modelo"))),
      m_model(aiModelLineEdit(QStringLiteral("Modelo: qwen2.5:7b-instruct"), QStringLiteral("Nome do modelo"))),
      m_key(aiModelLineEdit(QStringLiteral("Chave (opcional)"), QStringLiteral("Chave do modelo"))),
      m_test(aiModelButton(QStringLiteral("Testar"), false)), m_save(aiModelButton(QStringLiteral("Salvar"), true)),
      m_spinner(new ConfigSpinner(kModelSpinner, ui::color::Accent))
{
    setObjectName(QStringLiteral("AiModelForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::GapLarge, ui::space::Gap, ui::space::GapLarge, ui::space::Gap);
    column->setSpacing(ui::space::Px6);
    column->addWidget(aiModelLabel(QStringLiteral("Modelo próprio"), kModelTitlePx, ui::color::TextPrimary, ui::FontWeight::SemiBold));
    m_help = aiModelLabel(QStringLiteral("Use um modelo que roda no seu computador (llama.cpp, Ollama, LM Studio), no padrão da "
                                       "OpenAI. Suas mensagens vão só para esse endereço. Sem endereço, a Kelvra AI usa "
                                       "respostas prontas."),
                        kModelHelpPx, ui::color::TextMuted);
    column->addWidget(m_help);
    column->addSpacing(ui::space::GapTight);
    m_key->setEchoMode(QLineEdit::Password);
    for (QLineEdit *field : {m_url, m_model, m_key})
        column->addWidget(field);

    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(m_test);
    row->addWidget(m_save);
    row->addWidget(m_spinner);
    row->addStretch(1);
    m_spinner->hide();
    column->addSpacing(ui::space::GapTight);
    column->addLayout(row);

    m_result = aiModelLabel({}, kModelHelpPx, ui::color::TextBody);
    m_result->setObjectName(QStringLiteral("AiModelResult"));
    // Selectable, so that the text of a result can be copied.
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_result->hide();
    column->addWidget(m_result);

    connect(m_test, &QPushButton::clicked, this, [this] {
        // The owner may leave a callback unset, and calling an empty std::function throws. The
        // fields are read at the click, so the callback gets what is shown at that moment.
        if (onTest)
            onTest(input());
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (onSave)
            onSave(input());
    });
    // Comes last because setState uses every widget made above, the result label included.
    setState({});
}

AiModelFormInput AiModelForm::input() const
{
    return {m_url->text().trimmed(), m_model->text().trimmed(), m_key->text().trimmed()};
}

// Can be called at any time and as often as the owner likes. Say the stored address is A and the
// student types B: a state with A leaves B in the field. Once B is saved and a state brings B,
// text and stored value agree again, and a later state with C replaces it.
void AiModelForm::setState(const AiModelFormState &state)
{
    // A value the student is editing stays; a new stored value replaces the one shown.
    if (m_url->text() == m_shownUrl)
        m_url->setText(state.url);
    if (m_model->text() == m_shownModel)
        m_model->setText(state.model);
    // Recorded even when the field kept the student's text, as the next call compares with the
    // latest stored value and not with what is on screen.
    m_shownUrl = state.url;
    m_shownModel = state.model;
    m_key->setPlaceholderText(state.keyKept ? QStringLiteral("Chave guardada (vazio mantém)")
                                            : QStringLiteral("Chave (opcional)"));
    // A count and not a flag, so each save clears the key once: going from 0 to 1 empties the
    // field, and further states with 1 leave a newly typed key alone.
    if (state.saves != m_saves)
        m_key->clear();
    m_saves = state.saves;
    // Locked while a test or save runs, so the fields keep showing what was sent.
    for (QWidget *w : {static_cast<QWidget *>(m_url), static_cast<QWidget *>(m_model), static_cast<QWidget *>(m_key)})
        w->setEnabled(!state.busy);
    m_test->setVisible(!state.busy);
    m_save->setVisible(!state.busy);
    m_spinner->setVisible(state.busy);
    m_result->setVisible(!state.result.isEmpty());
    m_result->setText(state.result);
    QPalette palette = m_result->palette();
    // With no result the label is hidden, so the colour chosen then is not seen.
    palette.setColor(QPalette::WindowText, state.resultOk ? ui::color::Success.color() : ui::color::Danger.color());
    m_result->setPalette(palette);
    // A result that appears, goes or changes length alters the height without any change of width,
    // so the minimum is worked out here too and not left to resizeEvent.
    setMinimumHeight(heightForWidth(width()));
    updateGeometry();
}

int AiModelForm::heightForWidth(int width) const
{
    // Zero and negative widths count as 1, so the layout is always asked about a real width.
    return layout()->totalHeightForWidth(std::max(width, 1));
}

QSize AiModelForm::sizeHint() const
{
    // The wider of the present width and the layout's own wish: at 300 px now and a wish of 420,
    // the height is worked out for 420.
    const int width = std::max(this->width(), layout()->sizeHint().width());
    return {width, heightForWidth(width)};
}

void AiModelForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The section's card lays rows out by their minimum height; the help wraps with the width.
    const int needed = heightForWidth(event->size().width());
    // An unchanged height is left alone, since a new minimum makes the parent lay its rows out
    // again.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

} // namespace kelvra

#include "moc_ai_model_form.cpp"
