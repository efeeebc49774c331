/*
 * Builds the name style editor in one pass, in the constructor: a preview card, a row of style
 * chips and, for a style other than plain, a row of speed chips. The preview, the selected chips
 * and the chip callbacks all work from one configuration read from the controller at that moment.
 * A pick hands the controller a copy of that configuration with one field replaced.
 */
#include "features/user/profile/edit/name_style_section.h"

#include "core/user/widgets/user_name_widget.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/edit/edit_option_chip.h"
#include "features/user/profile/widgets/profile_card.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kNameStyleGap = 16;

QLabel *nameStyleLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("SectionLabel"));
    label->setFont(ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::color::TextBody.color());
    label->setPalette(palette);
    return label;
}
} // namespace

NameStyleSection::NameStyleSection(ProfileEditController *controller, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NameStyleSection"));
    // The chip callbacks test this guarded pointer, so a pick after the controller is gone does
    // nothing. The constructor itself reads through the plain pointer and needs a live controller.
    QPointer<ProfileEditController> ctrl = controller;
    const NameStyleConfig current = controller->nameStyle();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    UserNameParams p;
    // An empty name would leave the preview with no text to style, so a placeholder takes its
    // place.
    p.name = controller->name().isEmpty() ? QStringLiteral("Seu Nome") : controller->name();
    p.nameStyle = current;
    p.textStyle = ui::TextStyle{20, ui::FontWeight::Bold};
    p.align = Qt::AlignCenter;
    column->addWidget(new ProfileCard(new UserNameWidget(p)));
    // The layout's own spacing already supplies GapSmall between the two widgets; only the
    // remainder is added, which makes 16 px in all.
    column->addSpacing(kNameStyleGap - ui::space::GapSmall);
    column->addWidget(nameStyleLabel(QStringLiteral("Estilo")));
    const struct {
        const char *label;
        NameStyle style;
    } styles[] = {{"Padrão", NameStyle::none}, {"Dourado", NameStyle::gold}, {"Água Azul", NameStyle::blueWater}};
    QList<EditOptionChip *> styleChips;
    for (const auto &s : styles) {
        const NameStyle style = s.style;
        styleChips << new EditOptionChip(QString::fromUtf8(s.label), current.style == style, [ctrl, current, style] {
            if (ctrl)
                ctrl->updateLocalNameStyle(current.copyWith(style, std::nullopt));
        });
    }
    column->addWidget(editChipRow(styleChips));
    if (current.style != NameStyle::none) {
        column->addSpacing(kNameStyleGap - ui::space::GapSmall);
        column->addWidget(nameStyleLabel(QStringLiteral("Velocidade")));
        const struct {
            const char *label;
            NameSpeed speed;
        } speeds[] = {{"Lento", NameSpeed::slow}, {"Normal", NameSpeed::normal}, {"Rápido", NameSpeed::fast}};
        QList<EditOptionChip *> speedChips;
        for (const auto &s : speeds) {
            const NameSpeed speed = s.speed;
            speedChips << new EditOptionChip(QString::fromUtf8(s.label), current.speed == speed, [ctrl, current, speed] {
                if (ctrl)
                    ctrl->updateLocalNameStyle(current.copyWith(std::nullopt, speed));
            });
        }
        column->addWidget(editChipRow(speedChips));
    }
}

} // namespace kelvra

#include "moc_name_style_section.cpp"
