#pragma once

// Colour or greyscale output of a print job.
enum class PrintColor { Color, Grayscale };
