# Build settings: cache variables written into the generated build_settings.cpp, which defines the
# functions src/build_settings.h declares.
# The program reads no configuration file and no environment variable.

set(TESSALY_API_BASE_URL "http://127.0.0.1:8787" CACHE STRING "Base URL of the back-end")
set(TESSALY_APP_VERSION "1.1.0" CACHE STRING "Version reported to the version gate")
set(TESSALY_OAUTH_AUTHORIZE_URL "https://accounts.google.com/o/oauth2/v2/auth" CACHE STRING "Identity provider's authorisation endpoint")
set(TESSALY_OAUTH_CLIENT_ID "000000000000-00000000000000000000000000000000.apps.googleusercontent.com" CACHE STRING "Identity provider's desktop client id")
set(TESSALY_OAUTH_EMAIL_SCOPE "https://www.googleapis.com/auth/userinfo.email" CACHE STRING "E-mail scope in URL form")
set(TESSALY_OAUTH_PROFILE_SCOPE "https://www.googleapis.com/auth/userinfo.profile" CACHE STRING "Profile scope in URL form")
set(TESSALY_ANALYTICS_ENDPOINT "https://www.google-analytics.com/mp/collect" CACHE STRING "Analytics collection endpoint")
set(TESSALY_ANALYTICS_MEASUREMENT_ID "" CACHE STRING "Analytics measurement id (empty: nothing is posted)")
set(TESSALY_ANALYTICS_API_SECRET "" CACHE STRING "Analytics API secret (empty: nothing is posted)")
set(TESSALY_DOH1_IP "1.1.1.1" CACHE STRING "First DNS-over-HTTPS resolver, bootstrap IPv4")
set(TESSALY_DOH1_HOST "cloudflare-dns.com" CACHE STRING "First DNS-over-HTTPS resolver, host name")
set(TESSALY_DOH1_PORT "443" CACHE STRING "First DNS-over-HTTPS resolver, port")
set(TESSALY_DOH2_IP "8.8.8.8" CACHE STRING "Second DNS-over-HTTPS resolver, bootstrap IPv4")
set(TESSALY_DOH2_HOST "dns.google" CACHE STRING "Second DNS-over-HTTPS resolver, host name")
set(TESSALY_DOH2_PORT "443" CACHE STRING "Second DNS-over-HTTPS resolver, port")
set(TESSALY_EMAIL_PLACEHOLDER "you@yourshop.in" CACHE STRING "Example address in the sign-in e-mail field")
set(TESSALY_WHATSAPP_BASE_URL "https://wa.me" CACHE STRING "WhatsApp click-to-chat address (a number and ?text= follow)")
set(TESSALY_FOOTER_TAGLINE "Billing and GST for every shop." CACHE STRING "Tag line in the sign-in footer")

set(TESSALY_BUILD_REVISION "" CACHE STRING "Short revision shown in the sign-in footer (empty: the git revision at configure time)")
set(_tessaly_revision "${TESSALY_BUILD_REVISION}")
if(NOT _tessaly_revision)
    execute_process(
        COMMAND git rev-parse --short HEAD
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
        OUTPUT_VARIABLE _tessaly_revision
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
endif()
if(NOT _tessaly_revision)
    set(_tessaly_revision "dev")
endif()

# Where the build tree puts the plug-ins the app loads on first use (src/plugins).
set(TESSALY_PLUGIN_DIR "${CMAKE_BINARY_DIR}/plugins")

# configure_file rewrites the source only when its text changes.
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_settings.cpp.in"
               "${CMAKE_BINARY_DIR}/build_settings/build_settings.cpp" @ONLY)
