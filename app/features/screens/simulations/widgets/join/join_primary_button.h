#pragma once
// The main button of joining: a glyph and a label on one fill, full width. Enabled when
// it has an action and is not loading; then it shows the pointing hand, and while
// hovered its fill turns slightly translucent over a soft glow of the same colour.
// Disabled it is dark grey with grey ink, shows the "forbidden" pointer and takes no
// taps. Loading, a spinner in the ink's colour takes the glyph's place and the label
// reads "Entrando..." (or what the owner sets). Two looks: gold with dark ink (the join screen), purple with
// white ink (the join-code sheet).

#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/tokens.h"

namespace kelvra {

class ConfigSpinner;

struct JoinButtonLook {
    ui::Rgba fill = ui::color::Gold;
    ui::Rgba ink = ui::color::PageBackground;
    int height = 56;
    qreal radius = ui::radius::Card;
    bool glowAlways = false; // the soft glow without hover (the sheet's enabled button)
};

class JoinPrimaryButton : public ConfigTappable {
    Q_OBJECT
public:
    static constexpr char kLoadingLabel[] = "Entrando...";

    JoinPrimaryButton(char32_t glyph, QString label, JoinButtonLook look = {}, QWidget *parent = nullptr);

    // Null: no action, drawn disabled.
    void setAction(std::function<void()> action);
    void setLoading(bool loading);
    void setLook(const JoinButtonLook &look);
    // What it reads while loading; empty keeps the label.
    void setLoadingLabel(QString label);
    void setLabel(QString label);
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool enabledForTaps() const { return bool(m_action) && !m_loading; }
    // What it reads now.
    [[nodiscard]] QString label() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    [[nodiscard]] QRectF glyphBox() const;

    char32_t m_glyph;
    QString m_label;
    JoinButtonLook m_look;
    std::function<void()> m_action;
    bool m_loading = false;
    QString m_loadingLabel = QString::fromUtf8(kLoadingLabel);
    ConfigSpinner *m_spinner = nullptr;
};

} // namespace kelvra
