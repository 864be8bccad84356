#pragma once

// Where the children of a row or column go along its main axis.
enum class PdfMainAxis { Start, Center, End, SpaceBetween, SpaceAround, SpaceEvenly };
// Where they go across it; stretched children take the whole cross size.
enum class PdfCrossAxis { Start, Center, End, Stretch };

// A row or column whose main axis is not aligned to the start, or that has flexible children,
// takes all the length it is allowed; otherwise it is as long as its children.
struct PdfFlexOptions {
    PdfMainAxis mainAxis = PdfMainAxis::Start;
    PdfCrossAxis crossAxis = PdfCrossAxis::Start;
    // Space between neighbouring children.
    double spacing = 0;
};
