#pragma once

namespace devbackend {

class RouteTable;

// /barcodes: the store's barcodes in creation order (or only the free ones), creation with a
// given or generated value, a new value, deletion of a free barcode, and linking to a product
// and back. Reads need view rights on barcodes or products (the product form offers the free
// ones), changes manage rights on barcodes.
void registerBarcodeRoutes(RouteTable &routes);

} // namespace devbackend
