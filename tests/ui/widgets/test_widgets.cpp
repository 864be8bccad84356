#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/deletion_reason_dialog.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/form_dialog.h"
#include "ui/widgets/note_field_factory.h"
#include "ui/widgets/text_prompt_dialog.h"
#include "ui/widgets/text_wrap.h"
#include "platform/ui/desktop_input_filter.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "support/accessibility_recorder.h"
#include "support/focus_trail.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <qcorosignal.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

QColor blendAt(const QColor &base, const QColor &layer, qreal opacity)
{
    return QColor(qRound(base.red() + (layer.red() - base.red()) * opacity),
                  qRound(base.green() + (layer.green() - base.green()) * opacity),
                  qRound(base.blue() + (layer.blue() - base.blue()) * opacity));
}

bool nearColour(const QColor &actual, const QColor &expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QString rgbName(const QColor &color)
{
    return color.name();
}

// The darkest pixel of an area: the body of any text drawn there, or white.
QColor darkestIn(const QImage &image, const QRect &area)
{
    QColor darkest(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    }
    return darkest;
}

bool isBlank(const QColor &c)
{
    return c.lightness() > 235;
}

bool isBlue(const QColor &c)
{
    return c.blue() - c.red() > 90 && c.lightness() < 200;
}

bool isGrey(const QColor &c)
{
    return c.blue() - c.red() < 50 && c.lightness() < 200;
}

bool isRed(const QColor &c)
{
    return c.red() - c.blue() > 90 && c.lightness() < 200;
}

// A white window with a line of text above the field and another below it.
struct FieldHost {
    QWidget window;
    QLabel *above;
    AppTextField *field;
    QLabel *below;

    explicit FieldHost(const AppTheme &theme)
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        above = new QLabel(QStringLiteral("Above"), &window);
        field = new AppTextField(theme, QStringLiteral("Email address"), &window);
        below = new QLabel(QStringLiteral("Below"), &window);
        layout->addWidget(above);
        layout->addWidget(field);
        layout->addWidget(below);
        layout->addStretch(1);
        window.resize(360, 220);
        // The window keeps the focus itself, so the field starts unfocused.
        window.setFocusPolicy(Qt::StrongFocus);
        window.setFocus();
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    QImage shot() { return field->grab().toImage(); }
    QRect box() const { return field->outlineRect(); }
    // Where a resting label or the text sits, and the strip the floating label crosses.
    QRect middleBand() const
    {
        const QRect b = box();
        // From just past the text cursor of an empty field.
        return QRect(b.left() + 20, b.center().y() - 5, 110, 11);
    }
    QRect topBand() const
    {
        const QRect b = box();
        // Above the outline, which the label's upper half crosses.
        return QRect(b.left() + 10, 0, 110, b.top() - 1);
    }
};

// A long form whose every save is refused with an error under its fields.
class RefusingForm : public FormDialog {
public:
    RefusingForm()
        : FormDialog({.title = QStringLiteral("Add customer"), .errorName = QStringLiteral("formError")})
    {
        for (int i = 0; i < 14; ++i)
            fields()->addWidget(new QLineEdit(fieldArea()));
    }

protected:
    QCoro::Task<bool> save() override
    {
        showError(QStringLiteral("Phone number is already in use."));
        co_return false;
    }
};

// A payment form: a name and an amount that must be a number.
class PaymentForm : public FormDialog {
public:
    PaymentForm()
        : FormDialog({.title = QStringLiteral("Record payment-out"), .savedMessage = QStringLiteral("Payment saved.")})
    {
        name = new AppTextField(AppTheme::current(), QStringLiteral("Paid to"), fieldArea());
        amount = new AppTextField(AppTheme::current(), QStringLiteral("Amount"), fieldArea());
        fields()->addWidget(name);
        fields()->addWidget(amount);
    }

    AppTextField *name;
    AppTextField *amount;
    // Shared, so it can be read once the closed dialog is gone.
    std::shared_ptr<int> saves = std::make_shared<int>(0);

protected:
    QCoro::Task<bool> save() override
    {
        ++*saves;
        bool number = false;
        amount->text().toDouble(&number);
        amount->setErrorText(number ? QString() : QStringLiteral("Enter a number."));
        co_return number;
    }
};

// Holds a save until the test lets it finish.
class SaveGate : public QObject {
    Q_OBJECT
public:
    void finish() { Q_EMIT finished(); }

Q_SIGNALS:
    void finished();
};

// A payment form whose save waits for its gate, then succeeds.
class HeldForm : public FormDialog {
public:
    HeldForm()
        : FormDialog({.title = QStringLiteral("Record payment-out")})
        , gate(new SaveGate)
    {
        gate->setParent(this);
        name = new AppTextField(AppTheme::current(), QStringLiteral("Paid to"), fieldArea());
        fields()->addWidget(name);
        fields()->addWidget(new AppTextField(AppTheme::current(), QStringLiteral("Amount"), fieldArea()));
    }

    AppTextField *name;
    SaveGate *gate;

protected:
    QCoro::Task<bool> save() override
    {
        co_await qCoro(gate, &SaveGate::finished);
        co_return true;
    }
};

// The scroll area a control of a form dialog scrolls in.
QScrollArea *scrollAreaAround(const QWidget *control)
{
    for (QWidget *up = control->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up))
            return area;
    }
    return nullptr;
}

// Runs a callback each time a widget is shown.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget *watched, std::function<void()> onShow)
        : m_onShow(std::move(onShow))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_onShow();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

// The page beneath the dialogs: a store button that takes the focus, as the sidebar's does.
QWidget *storePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *store = new QPushButton(QStringLiteral("Sharma General Store"), page);
    store->setObjectName(QStringLiteral("storeButton"));
    layout->addWidget(store);
    return page;
}

// window, active over storePage(), with the focus on its store button: what opens a dialog there.
QPushButton *openOnStorePage(MainWindow &window)
{
    window.navigator()->setHome(storePage());
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    auto *store = window.findChild<QPushButton *>(QStringLiteral("storeButton"));
    store->setFocus();
    return QTest::qWaitFor([store] { return QApplication::focusWidget() == store; }) ? store : nullptr;
}

} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT

    std::optional<AppTheme> m_theme;
    const AppTheme &theme() const { return *m_theme; }

private Q_SLOTS:
    void initTestCase()
    {
        m_theme = AppTheme::light();
        m_theme->apply(*qApp);
    }


    // The label rests inside the box only while the field is empty and unfocused; it floats
    // onto the outline, in the primary colour while focused, and makes room for the hint.
    void labelRestsOrFloats_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("floats");
        QTest::addColumn<bool>("labelBlue");
        QTest::newRow("empty, unfocused") << false << QString() << false << false;
        QTest::newRow("empty, focused") << true << QString() << true << true;
        QTest::newRow("filled, unfocused") << false << QStringLiteral("owner@shop.in") << true << false;
        QTest::newRow("filled, focused") << true << QStringLiteral("owner@shop.in") << true << true;
    }
    void labelRestsOrFloats()
    {
        QFETCH(bool, focused);
        QFETCH(QString, text);
        QFETCH(bool, floats);
        QFETCH(bool, labelBlue);
        FieldHost host(theme());
        host.field->setText(text);
        if (focused)
            host.field->setFocus(Qt::OtherFocusReason);
        QCOMPARE(host.field->lineEdit()->hasFocus(), focused);

        const auto labelColourOk = [labelBlue](const QColor &c) { return labelBlue ? isBlue(c) : isGrey(c); };
        if (floats) {
            QTRY_VERIFY2(labelColourOk(darkestIn(host.shot(), host.topBand())),
                         qPrintable(rgbName(darkestIn(host.shot(), host.topBand()))));
            // The middle holds the typed text in ink, or nothing at all.
            const QColor middle = darkestIn(host.shot(), host.middleBand());
            if (text.isEmpty())
                QVERIFY2(isBlank(middle), qPrintable(rgbName(middle)));
            else
                QVERIFY2(isGrey(middle) && middle.lightness() < 80, qPrintable(rgbName(middle)));
        } else {
            const QImage image = host.shot();
            QVERIFY2(isBlank(darkestIn(image, host.topBand())), qPrintable(rgbName(darkestIn(image, host.topBand()))));
            QVERIFY2(labelColourOk(darkestIn(image, host.middleBand())),
                     qPrintable(rgbName(darkestIn(image, host.middleBand()))));
        }
    }

    // The label floats over a short animation rather than jumping: right after the focus
    // arrives it is still in its resting place, already in the focused colour.
    void labelAnimatesWhenItFloats()
    {
        FieldHost host(theme());
        host.field->setFocus(Qt::OtherFocusReason);
        const QImage first = host.shot();
        QVERIFY2(isBlank(darkestIn(first, host.topBand())), qPrintable(rgbName(darkestIn(first, host.topBand()))));
        QVERIFY(isBlue(darkestIn(first, host.middleBand())));
        QTRY_VERIFY(isBlue(darkestIn(host.shot(), host.topBand())));
        QVERIFY(isBlank(darkestIn(host.shot(), host.middleBand())));
    }

    // The hint shows in its faint colour only once the label has floated out of its way.
    void hintShowsUnderTheFloatingLabel()
    {
        FieldHost host(theme());
        host.field->setHint(QStringLiteral("you@yourshop.in"));
        QVERIFY(isGrey(darkestIn(host.shot(), host.middleBand()))); // the label, not the hint
        host.field->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(isBlue(darkestIn(host.shot(), host.topBand())));
        QTRY_VERIFY2(nearColour(darkestIn(host.shot(), host.middleBand()), theme().colors().faint, 30),
                     qPrintable(rgbName(darkestIn(host.shot(), host.middleBand()))));
    }

    // Width and colour of the outline in each state: a 1.5 px line half-covers the second
    // pixel column, a 1 px line leaves it white.
    void outlinePerState_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<qreal>("width");
        const AppTheme theme = AppTheme::light();
        const AppColorScheme &c = theme.colors();
        QTest::newRow("normal") << false << false << true << c.outline << 1.0;
        QTest::newRow("focused") << true << false << true << c.primary << 1.5;
        QTest::newRow("error") << false << true << true << c.error << 1.0;
        QTest::newRow("focused with error") << true << true << true << c.error << 1.5;
        QTest::newRow("disabled, at half opacity") << false << false << false << blendAt(Qt::white, c.outline, 0.5)
                                                   << 1.0;
    }
    void outlinePerState()
    {
        QFETCH(bool, focused);
        QFETCH(bool, error);
        QFETCH(bool, enabled);
        QFETCH(QColor, colour);
        QFETCH(qreal, width);
        FieldHost host(theme());
        if (error)
            host.field->setErrorText(QStringLiteral("Enter your email"));
        host.field->setEnabled(enabled);
        if (focused)
            host.field->setFocus(Qt::OtherFocusReason);
        QCOMPARE(host.field->lineEdit()->hasFocus(), focused);
        const QImage image = host.shot();
        const int y = host.box().center().y();
        const int x = host.box().left();
        const QColor edge = image.pixelColor(x, y);
        const QColor inside = image.pixelColor(x + 1, y);
        QVERIFY2(nearColour(edge, colour, 6), qPrintable(rgbName(edge)));
        const QColor expectedInside = width > 1 ? blendAt(Qt::white, colour, width - 1) : QColor(Qt::white);
        QVERIFY2(nearColour(inside, expectedInside, 12), qPrintable(rgbName(inside) + " vs " + rgbName(expectedInside)));
        // The right edge matches the left.
        QVERIFY2(nearColour(image.pixelColor(host.box().right(), y), colour, 6),
                 qPrintable(rgbName(image.pixelColor(host.box().right(), y))));
    }

    // The error shows under the box in the error colour, in a line that was there already:
    // nothing above or below the field moves.
    void errorTextDoesNotMoveTheColumn()
    {
        FieldHost host(theme());
        const QRect aboveBefore = host.above->geometry();
        const QRect fieldBefore = host.field->geometry();
        const QRect belowBefore = host.below->geometry();
        const QRect message(host.box().left() + 8, host.box().bottom() + 1, 150,
                            host.field->height() - host.box().bottom() - 1);
        QVERIFY(isBlank(darkestIn(host.shot(), message)));

        host.field->setErrorText(QStringLiteral("Enter a valid email"));
        host.window.layout()->activate();
        QCoreApplication::processEvents();
        QCOMPARE(host.above->geometry(), aboveBefore);
        QCOMPARE(host.field->geometry(), fieldBefore);
        QCOMPARE(host.below->geometry(), belowBefore);
        QVERIFY2(isRed(darkestIn(host.shot(), message)), qPrintable(rgbName(darkestIn(host.shot(), message))));

        // Helper text takes the same line in the muted colour; clearing the error brings it back.
        host.field->setHelperText(QStringLiteral("We never share it"));
        host.field->setErrorText(QString());
        QVERIFY(!host.field->hasError());
        QVERIFY2(isGrey(darkestIn(host.shot(), message)), qPrintable(rgbName(darkestIn(host.shot(), message))));
        QCOMPARE(host.below->geometry(), belowBefore);
    }

    // A message longer than the field wraps: the field grows by the lines it needs, the words on
    // its second line are painted, and a short message brings the field back to one line.
    void longErrorWrapsUnderTheField()
    {
        FieldHost host(theme());
        const int oneLine = host.field->height();
        const QRect belowBefore = host.below->geometry();
        host.field->setErrorText(
            QStringLiteral("GSTIN check character (the last) does not match the rest: look for a typing mistake."));
        host.window.layout()->activate();
        QCoreApplication::processEvents();
        const int lineHeight = QFontMetrics(theme().font(AppTheme::BodySmall)).height();
        QVERIFY2(host.field->height() >= oneLine + lineHeight, qPrintable(QString::number(host.field->height())));
        QVERIFY(host.below->geometry().top() > belowBefore.top());
        const QRect secondLine(host.box().left() + 8, host.field->height() - lineHeight, 150, lineHeight);
        QVERIFY2(isRed(darkestIn(host.shot(), secondLine)), qPrintable(rgbName(darkestIn(host.shot(), secondLine))));

        host.field->setErrorText(QStringLiteral("Enter a valid GSTIN"));
        host.window.layout()->activate();
        QCoreApplication::processEvents();
        QCOMPARE(host.field->height(), oneLine);
        QCOMPARE(host.below->geometry(), belowBefore);
    }

    // Screen readers announce the label, and the error with it.
    void labelIsTheAccessibleName()
    {
        FieldHost host(theme());
        QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(host.field->lineEdit());
        QVERIFY(edit);
        QCOMPARE(edit->text(QAccessible::Name), QStringLiteral("Email address"));
        host.field->setErrorText(QStringLiteral("Enter your email"));
        QCOMPARE(edit->text(QAccessible::Description), QStringLiteral("Enter your email"));
    }

    // Icons sit inside the box and push the text (and the resting label) inwards.
    void prefixAndSuffixIcons()
    {
        FieldHost host(theme());
        const int plainLeft = host.field->lineEdit()->geometry().left();
        const int plainRight = host.field->lineEdit()->geometry().right();
        host.field->setPrefixIcon(AppIcons::icon(QStringLiteral("search"), theme().colors().ink));
        host.field->setSuffixIcon(AppIcons::icon(QStringLiteral("close"), theme().colors().ink));
        QCOMPARE(host.field->lineEdit()->geometry().left(), plainLeft + AppTheme::kIconSize + 12);
        QCOMPARE(host.field->lineEdit()->geometry().right(), plainRight - AppTheme::kIconSize - 12);
        const QImage image = host.shot();
        const QRect box = host.box();
        const QRect prefix(box.left() + 12, box.center().y() - 10, AppTheme::kIconSize, 20);
        const QRect suffix(box.right() - 12 - AppTheme::kIconSize, box.center().y() - 10, AppTheme::kIconSize, 20);
        QVERIFY(nearColour(darkestIn(image, prefix), theme().colors().ink, 40));
        QVERIFY(nearColour(darkestIn(image, suffix), theme().colors().ink, 40));
    }

    // Clicking anywhere in the box, not only on the text line, starts typing there.
    void clickInTheBoxFocusesTheText()
    {
        FieldHost host(theme());
        QTest::mouseClick(host.field, Qt::LeftButton, {}, QPoint(host.box().right() - 4, host.box().top() + 4));
        QVERIFY(host.field->lineEdit()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a@b.in"));
        QCOMPARE(host.field->text(), QStringLiteral("a@b.in"));
    }

    // While busy the icon and label give way to the spinner on screen (a white mark would hide the
    // white spinner), and come back afterwards; the button keeps its text for a screen reader.
    void busyButtonHidesItsIcon()
    {
        const QIcon mark = AppIcons::icon(QStringLiteral("login"), Qt::white);
        BusyButton button(QStringLiteral("Continue with Google"), Qt::white);
        button.setIcon(mark);
        button.resize(button.sizeHint());
        // White pixels outside the spinner: the label and the mark.
        const auto whiteOutsideSpinner = [&button] {
            const QImage image = button.grab().toImage();
            QRect spinner;
            for (const QWidget *child : button.findChildren<QWidget *>()) {
                if (child->isVisibleTo(&button))
                    spinner = child->geometry().adjusted(-1, -1, 1, 1);
            }
            int white = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    white += !spinner.contains(x, y) && image.pixelColor(x, y).lightness() > 240;
            }
            return white;
        };
        QVERIFY(whiteOutsideSpinner() > 0);
        button.setBusy(true);
        QVERIFY(!button.isEnabled());
        QCOMPARE(whiteOutsideSpinner(), 0);
        QCOMPARE(button.text(), QStringLiteral("Continue with Google"));
        button.setBusy(false);
        QVERIFY(whiteOutsideSpinner() > 0);
        QCOMPARE(button.icon().cacheKey(), mark.cacheKey());
    }

    // A card's button may read another text while busy ("Saving..."), and goes back to its own.
    // It is painted only: the button keeps its text and name (a screen reader hears no rename)
    // and is as wide as its wider text throughout.
    void busyButtonWithItsOwnBusyText()
    {
        BusyButton button(QStringLiteral("Save"), Qt::white);
        const int plainWidth = button.sizeHint().width();
        button.setBusyText(QStringLiteral("Saving..."));
        const int width = button.sizeHint().width();
        QVERIFY(width > plainWidth);
        button.resize(button.sizeHint());
        const QImage idle = button.grab().toImage();
        AccessibilityRecorder heard;
        button.setBusy(true);
        QCOMPARE(button.shownText(), QStringLiteral("Saving..."));
        QCOMPARE(button.text(), QStringLiteral("Save"));
        QVERIFY(button.grab().toImage() != idle);
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.sizeHint().width(), width);
        button.setAllowed(true);
        button.setBusy(false);
        QCOMPARE(button.shownText(), QStringLiteral("Save"));
        QCOMPARE(button.grab().toImage(), idle);
        QVERIFY(button.isEnabled());
        QVERIFY2(heard.events(QAccessible::NameChanged).isEmpty(), qPrintable(heard.transcript()));
    }

    // The spinner stands in for the label without the button shrinking, so nothing beside it moves.
    void busyButtonKeepsItsWidth()
    {
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        auto *button = new BusyButton(QStringLiteral("Refresh the whole report"), Qt::black, &row);
        button->setIcon(AppIcons::icon(QStringLiteral("refresh"), Qt::black));
        auto *neighbour = new QPushButton(QStringLiteral("Next"), &row);
        layout->addWidget(button);
        layout->addWidget(neighbour);
        layout->addStretch(1);
        row.resize(600, 60);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const int idleWidth = button->width();
        const int neighbourLeft = neighbour->x();
        button->setBusy(true);
        layout->activate();
        QCOMPARE(button->width(), idleWidth);
        QCOMPARE(neighbour->x(), neighbourLeft);
        button->setBusy(false);
        layout->activate();
        QCOMPARE(button->width(), idleWidth);
    }

    // Tab in a note moves on to the next control and Shift+Tab back, instead of typing a tab
    // into the note; Return still starts a new line there.
    void noteFieldPassesTabOn()
    {
        QWidget form;
        auto *column = new QVBoxLayout(&form);
        auto *before = new QLineEdit(&form);
        QPlainTextEdit *note = createNoteField(QStringLiteral("notesField"), QStringLiteral("Notes (optional)"), &form);
        auto *after = new QPushButton(QStringLiteral("Save"), &form);
        column->addWidget(before);
        column->addWidget(note);
        column->addWidget(after);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(note->accessibleName(), QStringLiteral("Notes (optional)"));
        note->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(note->hasFocus());
        QTest::keyClicks(note, QStringLiteral("Deliver"));
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral("by noon"));
        QTest::keyClick(note, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(note->toPlainText(), QStringLiteral("Deliver\nby noon"));
        note->setFocus(Qt::TabFocusReason);
        QTest::keyClick(note, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);
        QCOMPARE(note->toPlainText(), QStringLiteral("Deliver\nby noon"));
    }

    // A field's message that wraps makes the dialog taller where the window has room, so the
    // whole message shows without scrolling.
    void wrappedFieldMessageGrowsTheDialog()
    {
        ManualClock clock;
        MainWindow window(clock);
        window.resize(800, 700);
        window.show();
        auto *form = new PaymentForm;
        auto outcome = startTask(window.navigator()->showAppDialog(form));
        QScrollArea *area = scrollAreaAround(form->amount);
        QVERIFY(area);
        QTRY_VERIFY(area->viewport()->height() > 0);
        QTRY_VERIFY(area->widget()->height() <= area->viewport()->height());
        const int before = form->amount->height();
        form->amount->setErrorText(QStringLiteral(
            "GSTIN check character (the last) does not match the rest: look for a typing mistake, then "
            "try again with the GSTIN as printed on the certificate."));
        QTRY_VERIFY(form->amount->height() > before);
        QTRY_VERIFY(area->widget()->height() <= area->viewport()->height());
        QVERIFY(area->viewport()->rect().contains(
            QRect(form->amount->mapTo(area->viewport(), QPoint()), form->amount->size())));
    }

    // A form dialog taller than the window shows its error line in view, not below the fold
    // of its scrolling fields where nobody sees it.
    void formErrorScrollsIntoView()
    {
        ManualClock clock;
        MainWindow window(clock);
        window.resize(800, 420);
        window.show();
        auto *form = new RefusingForm;
        auto outcome = startTask(window.navigator()->showAppDialog(form));
        auto *error = form->findChild<QLabel *>(QStringLiteral("formError"));
        QScrollArea *area = scrollAreaAround(error);
        QVERIFY(area);
        QTRY_VERIFY(area->widget()->height() > area->viewport()->height());
        form->submit();
        QTRY_VERIFY(error->isVisible());
        QTRY_VERIFY(area->viewport()->rect().contains(
            QRect(error->mapTo(area->viewport(), QPoint()), error->size())));
    }

    // Tab walks a form dialog's fields and buttons and wraps to its first field; the scrolling
    // column around the fields is no stop of its own, where the focus would show nowhere. A
    // screen reader hears each of them, "Cancel" too, and never the page's store button behind.
    void formTabStopsAreItsControls()
    {
        ManualClock clock;
        MainWindow window(clock);
        window.navigator()->setHome(storePage());
        window.resize(800, 420);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const FocusTrail trail;
        auto *form = new RefusingForm;
        auto outcome = startTask(window.navigator()->showAppDialog(form));
        const QList<QLineEdit *> fields = form->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 14);
        QTRY_COMPARE(QApplication::focusWidget(), fields.first());
        QList<QWidget *> stops;
        for (int i = 0; i < 16; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops.append(QApplication::focusWidget());
        }
        QCOMPARE(stops.at(13), form->findChild<QPushButton *>(QStringLiteral("cancelButton")));
        QCOMPARE(stops.at(14), form->findChild<QPushButton *>(QStringLiteral("saveButton")));
        QCOMPARE(stops.at(15), fields.first());
        QVERIFY(trail.stayedIn(form));
    }

    // A form dialog opens with the caret in its first field and Return there saves at once; a
    // refused save puts the caret in the field in error, and Return from there saves again.
    void formReturnSavesAndErrorTakesTheCaret()
    {
        ManualClock clock;
        MainWindow window(clock);
        window.navigator()->setHome(storePage());
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *form = new PaymentForm;
        auto outcome = startTask(window.navigator()->showAppDialog(form));
        const std::shared_ptr<int> saves = form->saves;
        QCOMPARE(QApplication::focusWidget(), form->name->lineEdit());
        QTest::keyClicks(form->name->lineEdit(), QStringLiteral("Gupta Traders"));
        QTest::keyClick(form->name->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(*saves, 1);
        QCOMPARE(form->amount->errorText(), QStringLiteral("Enter a number."));
        QTRY_COMPARE(QApplication::focusWidget(), form->amount->lineEdit());
        QTest::keyClicks(form->amount->lineEdit(), QStringLiteral("250"));
        QTest::keyClick(form->amount->lineEdit(), Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(*saves, 2);
    }

    // A screen reader hears a form dialog once as it opens, on its first field; nothing while its
    // save runs (the busy Save keeps its name and the focus, no field of the closing form takes
    // it); and once as it closes, on the control that opened it.
    void formDialogIsHeardOnce_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("Escape") << false;
    }
    void formDialogIsHeardOnce()
    {
        QFETCH(bool, saved);
        ManualClock clock;
        MainWindow window(clock);
        QPushButton *store = openOnStorePage(window);
        QVERIFY(store);
        AccessibilityRecorder heard;
        auto *form = new HeldForm;
        auto outcome = startTask(window.navigator()->showAppDialog(form, {}, store));
        QTRY_COMPARE(QApplication::focusWidget(), form->name->lineEdit());
        QCoreApplication::processEvents();
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Paid to")});
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));

        heard.clear();
        if (saved) {
            auto *save = form->findChild<BusyButton *>(QStringLiteral("saveButton"));
            save->setFocus(Qt::TabFocusReason);
            QTest::keyClick(save, Qt::Key_Return);
            QTRY_VERIFY(save->isBusy());
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), save);
            for (const HeardEvent &event : heard.events(QAccessible::NameChanged))
                QCOMPARE(event.name, QStringLiteral("Save"));
            heard.clear();
            form->gate->finish();
        } else {
            QTest::keyClick(form->name->lineEdit(), Qt::Key_Escape);
        }
        QTRY_VERIFY(outcome->finished);
        QTRY_COMPARE(QApplication::focusWidget(), store);
        QCoreApplication::processEvents();
        QCOMPARE(heard.focusNames(), QStringList{QStringLiteral("Sharma General Store")});
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
    }

    // A dialog with one field is heard as it opens: the dialog first, then the field the navigator
    // gives the focus (a field focused as the dialog was being shown used to be heard before it,
    // outside any dialog).
    void aPromptsFieldIsHeardAfterItsDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("text prompt") << QStringLiteral("prompt") << QStringLiteral("Name");
        QTest::newRow("deletion reason") << QStringLiteral("deletion") << QStringLiteral("Reason for deleting");
    }
    void aPromptsFieldIsHeardAfterItsDialog()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        ManualClock clock;
        MainWindow window(clock);
        QPushButton *store = openOnStorePage(window);
        QVERIFY(store);
        AccessibilityRecorder heard;
        QWidget *content = nullptr;
        if (dialog == QLatin1String("prompt")) {
            content = new TextPromptDialog(AppTheme::current(), QStringLiteral("Rename"), field, QString(),
                                           QStringLiteral("Save"));
        } else {
            content = new DeletionReasonDialog(QStringLiteral("Delete this bill?"), QStringLiteral("It goes for good."));
        }
        auto outcome = startTask(window.navigator()->showAppDialog(content, {}, store));
        QTRY_VERIFY(content->isAncestorOf(QApplication::focusWidget()));
        QCoreApplication::processEvents();
        QCOMPARE(heard.focusNames(), QStringList{field});
        const QList<HeardEvent> &events = heard.events();
        const auto shown = std::find_if(events.cbegin(), events.cend(), [](const HeardEvent &event) {
            return event.type == QAccessible::ObjectShow && event.role == QAccessible::Dialog;
        });
        const auto focused = std::find_if(events.cbegin(), events.cend(),
                                          [](const HeardEvent &event) { return event.type == QAccessible::Focus; });
        QVERIFY2(shown != events.cend() && shown < focused, qPrintable(heard.transcript()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(outcome->finished);
    }

    // A save is confirmed in a snack bar once it has closed the dialog; a refused save says only
    // why, and leaves the dialog open.
    void savedMessageFollowsASaveThatClosedTheDialog_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << QStringLiteral("250") << true;
        QTest::newRow("refused") << QStringLiteral("two fifty") << false;
    }

    void savedMessageFollowsASaveThatClosedTheDialog()
    {
        QFETCH(QString, amount);
        QFETCH(bool, saved);
        ManualClock clock;
        MainWindow window(clock);
        window.navigator()->setHome(storePage());
        window.resize(800, 600);
        window.show();
        Navigator *navigator = window.navigator();
        SnackBar *bar = navigator->snackBar();
        int routesWhenShown = -1;
        ShowWatcher watcher(bar, [&] { routesWhenShown = navigator->routeCount(); });
        auto *form = new PaymentForm;
        auto outcome = startTask(navigator->showAppDialog(form));
        form->amount->setText(amount);
        form->submit();
        QTRY_COMPARE(outcome->finished, saved);
        QCOMPARE(bar->isVisible(), saved);
        if (saved) {
            QCOMPARE(bar->text(), QStringLiteral("Payment saved."));
            QCOMPARE(routesWhenShown, 1);
        } else {
            QCOMPARE(navigator->routeCount(), 2);
            QCOMPARE(routesWhenShown, -1);
        }
    }

    // A row of chips is one Tab stop: Tab enters on the chosen chip, the arrows move the focus
    // along the row without choosing, Space chooses, and Tab comes back where the user left.
    void chipGroupIsOneTabStop()
    {
        DesktopInputFilter desktop;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        auto *group = new ChipGroup(QStringLiteral("Report period"), ChipGroup::Flow::Scrolls, &window);
        auto *after = new QPushButton(QStringLiteral("PDF"), &window);
        layout->addWidget(before);
        layout->addWidget(group);
        layout->addWidget(after);
        QList<QPushButton *> chips;
        int picked = -1;
        for (const QString &text : {QStringLiteral("Today"), QStringLiteral("Month"), QStringLiteral("Quarter"),
                                    QStringLiteral("Year")}) {
            chips.append(group->addChip(text));
            const int index = int(chips.size()) - 1;
            connect(chips.last(), &QPushButton::clicked, &window, [&picked, index] { picked = index; });
        }
        group->setCheckedIndex(1);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QAccessible::queryAccessibleInterface(group)->text(QAccessible::Name), QStringLiteral("Report period"));

        const auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
        };
        before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before->hasFocus());
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chips.at(1));
        key(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), chips.at(2));
        QCOMPARE(picked, -1);
        key(Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), chips.at(3));
        key(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), chips.at(3));
        key(Qt::Key_Left);
        key(Qt::Key_Space);
        QCOMPARE(picked, 2);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), chips.at(2));
        key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);

        // The screen shows another choice: Tab enters there.
        group->setCheckedIndex(0);
        QVERIFY(chips.at(0)->isChecked() && !chips.at(1)->isChecked());
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chips.at(0));
        key(Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), chips.at(0));

        // Chips made again once the window shows (the categories came in) keep the group's place
        // between the field and the button.
        group->clear();
        chips = {group->addChip(QStringLiteral("All")), group->addChip(QStringLiteral("Rent"))};
        group->setCheckedIndex(1);
        QTRY_VERIFY(chips.at(1)->isVisible());
        before->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chips.at(1));
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
    }

    // A chip group chooses one thing: a screen reader meets its chips as radio buttons (never check
    // boxes), the chosen one checked, and the group may also show no choice at all.
    void chipsAreOneChoice()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *group = new ChipGroup(QStringLiteral("Role"), ChipGroup::Flow::Wraps, &window);
        layout->addWidget(group);
        const QList<QPushButton *> chips{group->addChip(QStringLiteral("CA")), group->addChip(QStringLiteral("Manager")),
                                         group->addChip(QStringLiteral("Custom"))};
        // The owner keeps the choice, as every screen with chips does.
        for (int i = 0; i < chips.size(); ++i)
            connect(chips.at(i), &QPushButton::clicked, group, [group, i] { group->setCheckedIndex(i); });
        group->setCheckedIndex(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto checkedNames = [&chips] {
            QStringList names;
            for (QPushButton *chip : chips) {
                QAccessibleInterface *face = QAccessible::queryAccessibleInterface(chip);
                if (face->role() != QAccessible::RadioButton)
                    names << QStringLiteral("not a radio button: ") + face->text(QAccessible::Name);
                if (face->state().checked)
                    names << face->text(QAccessible::Name);
            }
            return names;
        };
        QCOMPARE(checkedNames(), QStringList{QStringLiteral("Manager")});
        // Pressed as a screen reader presses it, a chip takes the choice.
        QAccessibleInterface *custom = QAccessible::queryAccessibleInterface(chips.at(2));
        custom->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(checkedNames(), QStringList{QStringLiteral("Custom")});
        group->setCheckedIndex(-1);
        QCOMPARE(checkedNames(), QStringList());
        group->setCheckedIndex(0);
        QCOMPARE(checkedNames(), QStringList{QStringLiteral("CA")});
    }

    void lastWordsStayTogether_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sentence") << QStringLiteral("It expires in 5 minutes.")
                                  << QStringLiteral("It expires in 5") + QChar::Nbsp + QStringLiteral("minutes.");
        QTest::newRow("trailing space kept") << QStringLiteral("Try again ")
                                             << QStringLiteral("Try") + QChar::Nbsp + QStringLiteral("again ");
        QTest::newRow("one word") << QStringLiteral("Sent") << QStringLiteral("Sent");
        QTest::newRow("empty") << QString() << QString();
    }
    void lastWordsStayTogether()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(withoutLoneLastWord(text), expected);
    }
};

TESSALY_TEST(WidgetsTest)
#include "test_widgets.moc"
