#pragma once

#include <optional>

// How an image fills the box it is given: whole inside it (contain), covering it and cut off
// (cover), or stretched to it (fill).
enum class PdfImageFit { Contain, Cover, Fill };

// Without a width or height an image takes its own size (at its stored resolution, 72 dpi when
// it has none), scaled down to fit the space; with one of them the other follows the aspect
// ratio.
struct PdfImageOptions {
    std::optional<double> width{};
    std::optional<double> height{};
    PdfImageFit fit = PdfImageFit::Contain;
};
