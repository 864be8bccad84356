// The products list's reply: 5,000 products parsed from the reply text into a ProductPage, as
// the controller receives them, and then shown as cards in the products screen's list (the
// budget for a 5,000-row list is 200 ms to fill).

#include "bench_app.h"
#include "core/api/json.h"
#include "core/products/product_repository.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "features/products/product_card_delegate.h"
#include "features/products/product_list_model.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>

#include <string>

namespace {

QByteArray productsReply(int count)
{
    std::string text = R"({"items":[)";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        const std::string n = std::to_string(i);
        text += R"({"id":"prd_)" + n + R"(","name":"Product )" + n + R"( Masala 100g","sku":"SKU-)" + n
            + R"(","hsnSacCode":"0910","categoryId":"cat_spices","unitId":"unit_pcs","taxGroupId":"tg_5",)"
              R"("barcode":{"id":"bc_)" + n + R"(","value":"8901)" + n + R"("},"purchasePrice":72.5,"sellingPrice":86,)"
              R"("stockQty":)" + std::to_string(i % 40) + R"(,"lowStockThreshold":5,"isActive":true,)"
              R"("isLowStock":false,"isNegativeStock":false})";
    }
    text += R"(],"total":)" + std::to_string(count) + "}";
    return QByteArray::fromStdString(text);
}

void parseProductPage(benchmark::State &state)
{
    const QByteArray reply = productsReply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const ProductPage page = ProductPage::fromJson(parseJson(reply));
        benchmark::DoNotOptimize(page.items.size());
    }
    state.SetLabel(std::to_string(reply.size() / 1024) + " KiB");
}

// Reply text to painted list: parse, fill the model the screen uses, lay the view out and paint
// what it shows (a window of the size a shop's laptop gives the list).
void parseAndShowProductList(benchmark::State &state)
{
    const QByteArray reply = productsReply(static_cast<int>(state.range(0)));
    const QList<ProductUnit> units{{QStringLiteral("unit_pcs"), QStringLiteral("pcs")}};
    const QList<CategoryOption> categories{{QStringLiteral("cat_spices"), QStringLiteral("Staples > Spices")}};
    AppFonts::registerTextFaces();
    const AppTheme theme = AppTheme::light();
    ProductListModel model;
    model.setCanManage(true);
    ProductCardDelegate delegate(theme);
    QListView view;
    view.setUniformItemSizes(true);
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.resize(1000, 700);
    view.show();
    for (auto _ : state) {
        const ProductPage page = ProductPage::fromJson(parseJson(reply));
        model.setProducts(page.items, units, categories);
        const QPixmap frame = view.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        model.setProducts({}, units, categories);
        view.grab();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " cards");
}

} // namespace

BENCHMARK(parseProductPage)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseAndShowProductList)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
