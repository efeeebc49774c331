#pragma once
// A plain-text QLabel whose measurements are shared by every label alike: pages that
// rebuild their cards on each change lay out the same texts again, and shaping a wrapped
// paragraph for its height is most of what such a rebuild costs. The measurements are
// kept per text, font, width and every setting of the label that changes them.

#include <QLabel>

namespace kelvra::ui {

class MeasuredLabel : public QLabel {
    Q_OBJECT
public:
    explicit MeasuredLabel(const QString &text = {}, QWidget *parent = nullptr);

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // How many measurements are kept, for tests.
    [[nodiscard]] static int cachedMeasurements();

private:
    template <typename Measure>
    [[nodiscard]] QSize measured(int kind, int width, Measure measure) const;
};

} // namespace kelvra::ui
