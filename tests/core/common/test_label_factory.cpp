#include "ui/widgets/label_factory.h"
#include "ui/theme/app_fonts.h"
#include "support/test_main.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(TextColor)

namespace {

bool showsColour(QLabel *label, const QColor &colour)
{
    label->adjustSize();
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

} // namespace

class LabelFactoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(AppFonts::registerAll());
        m_theme = AppTheme::light();
        m_theme->apply(*qApp);
    }


    // A name or message from the back-end that looks like markup must show as written, and the
    // colour must come from the theme through the palette, which the application's style sheet
    // leaves alone (a per-label style sheet would fight the theme).
    void labels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ownCopy");
        QTest::addColumn<TextColor>("color");
        QTest::addColumn<Qt::TextFormat>("format");
        const QString markup = QStringLiteral("<b>Ravi</b> & <a href=\"x\">Sons</a>");
        QTest::newRow("back-end text stays plain") << markup << false << TextColor::Error << Qt::PlainText;
        QTest::newRow("own copy may be rich") << markup << true << TextColor::Role << Qt::AutoText;
        QTest::newRow("plain own copy") << QStringLiteral("Update required") << true << TextColor::Muted << Qt::AutoText;
        QTest::newRow("status colour") << QStringLiteral("Paid") << false << TextColor::Success << Qt::PlainText;
        QTest::newRow("on the dark cover") << QStringLiteral("No internet connection") << true << TextColor::OnInk << Qt::AutoText;
    }

    void labels()
    {
        QFETCH(QString, text);
        QFETCH(bool, ownCopy);
        QFETCH(TextColor, color);
        QFETCH(Qt::TextFormat, format);
        QWidget parent;
        QLabel *label = createLabel(text, *m_theme, {.role = AppTheme::DisplayLarge, .color = color, .ownCopy = ownCopy},
                                    &parent);
        QCOMPARE(label->parent(), &parent);
        QCOMPARE(label->textFormat(), format);
        QVERIFY(label->styleSheet().isEmpty());
        QVERIFY(label->wordWrap());
        QCOMPARE(label->font(), m_theme->font(AppTheme::DisplayLarge));
        QCOMPARE(label->text(), text);

        const QColor expected = resolveTextColor(*m_theme, AppTheme::DisplayLarge, color);
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        if (color != TextColor::OnInk)
            QVERIFY2(showsColour(label, expected), "the text is not drawn in its colour");
    }

    // Each colour names the theme's colour of that meaning; none falls back to the role's own.
    void colours_data()
    {
        QTest::addColumn<TextColor>("color");
        QTest::addColumn<QColor>("expected");
        const AppTheme theme = AppTheme::light();
        QTest::newRow("role") << TextColor::Role << theme.textColor(AppTheme::LabelSmall);
        QTest::newRow("ink") << TextColor::Ink << theme.colors().ink;
        QTest::newRow("muted") << TextColor::Muted << theme.colors().mutedText;
        QTest::newRow("faint") << TextColor::Faint << theme.colors().faint;
        QTest::newRow("primary") << TextColor::Primary << theme.colors().primary;
        QTest::newRow("error") << TextColor::Error << theme.colors().error;
        QTest::newRow("success") << TextColor::Success << theme.semanticColors().success;
        QTest::newRow("danger") << TextColor::Danger << theme.semanticColors().danger;
        QTest::newRow("info") << TextColor::Info << theme.semanticColors().info;
        QTest::newRow("on ink") << TextColor::OnInk << theme.colors().surface;
        QColor soft = theme.colors().surface;
        soft.setAlphaF(0.8);
        QTest::newRow("on ink muted") << TextColor::OnInkMuted << soft;
    }

    void colours()
    {
        QFETCH(TextColor, color);
        QFETCH(QColor, expected);
        QLabel *label = createLabel(QStringLiteral("x"), *m_theme,
                                    {.role = AppTheme::LabelSmall, .color = color, .proportionalFigures = true,
                                     .wordWrap = false},
                                    nullptr);
        const std::unique_ptr<QLabel> owner(label);
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        QCOMPARE(label->palette().color(QPalette::Text), expected);
        QCOMPARE(label->font(), m_theme->ambientFont(AppTheme::LabelSmall));
        QVERIFY(!label->wordWrap());
    }

    // A factory label keeps what it measured, but never past a change that moves its size: after
    // each change it measures as a label made afresh with the same settings.
    void sizesFollowEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"text", "font", "word wrap", "margin", "indent", "maximum width", "padding",
                                   "frame", "alignment", "markup"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void sizesFollowEveryChange()
    {
        QFETCH(QString, change);
        QLabel *label = createLabel(QStringLiteral("Ravi Kirana Stores, Bengaluru"), *m_theme,
                                    {.role = AppTheme::BodyMedium, .ownCopy = true}, nullptr);
        const std::unique_ptr<QLabel> owner(label);
        QLabel fresh;
        const auto settle = [](QLabel *l) {
            // What a layout asks while it is built: the cached sizes before the change.
            (void)l->sizeHint();
            (void)l->minimumSizeHint();
            for (const int width : {60, 120, 240})
                (void)l->heightForWidth(width);
        };
        settle(label);
        const auto apply = [&change](QLabel *l) {
            if (change == "text")
                l->setText(QStringLiteral("Ravi Kirana Stores and General Merchants, Bengaluru North"));
            else if (change == "font")
                l->setFont(QFont(l->font().family(), 22));
            else if (change == "word wrap")
                l->setWordWrap(false);
            else if (change == "margin")
                l->setMargin(9);
            else if (change == "indent")
                l->setIndent(30);
            else if (change == "maximum width")
                l->setMaximumWidth(90);
            else if (change == "padding")
                l->setContentsMargins(5, 7, 11, 13);
            else if (change == "frame")
                l->setFrameStyle(QFrame::Box | QFrame::Plain);
            else if (change == "alignment")
                l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
            else if (change == "markup")
                l->setText(QStringLiteral("<h1>Ravi Kirana Stores, Bengaluru</h1>"));
        };
        apply(label);
        fresh.setTextFormat(label->textFormat());
        fresh.setText(QStringLiteral("Ravi Kirana Stores, Bengaluru"));
        fresh.setWordWrap(true);
        fresh.setFont(m_theme->font(AppTheme::BodyMedium));
        apply(&fresh);
        QCOMPARE(label->sizeHint(), fresh.sizeHint());
        QCOMPARE(label->minimumSizeHint(), fresh.minimumSizeHint());
        for (const int width : {60, 120, 240})
            QCOMPARE(label->heightForWidth(width), fresh.heightForWidth(width));
    }

private:
    std::optional<AppTheme> m_theme;
};

TESSALY_TEST(LabelFactoryTest)
#include "test_label_factory.moc"
