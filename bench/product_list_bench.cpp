// The products list's reply: 5,000 products parsed from the reply text into a ProductPage, as
// the controller receives them (the budget for a 5,000-row list is 200 ms to fill).

#include "core/api/json.h"
#include "core/product/product_repository.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(parseProductPage)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
