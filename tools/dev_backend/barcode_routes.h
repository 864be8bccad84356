#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /barcodes: the store's barcodes in creation order (or only the free ones), creation with a
// given or generated value, a new value, deletion of a free barcode, and linking to a product
// and back. Store-scoped tokens only.
void registerBarcodeRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
