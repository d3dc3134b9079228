# Build settings of the program. The program reads no configuration file,
# environment variable or option: everything it is configured with is fixed
# here and written into one generated header, build_settings.h.

set(APP_VERSION "1.8" CACHE STRING "Client version sent with every sign-in")
set(PARVELA_SIGNIN_ENDPOINT "https://signin.parvela.example/stage1/Vantrel_lambda"
    CACHE STRING "Address of the sign-in endpoint")
set(PARVELA_SIGNUP_PAGE "https://signin.parvela.example/user/register/"
    CACHE STRING "Address of the sign-up page")
set(PARVELA_INSTALLER_ADDRESS "https://signin.parvela.example/static/downloads/Parvela_v1.0.0_setup.exe"
    CACHE STRING "Address of the newest installer; its signature lies at the same address followed by .sig")
set(PARVELA_INSTALLER_PUBLIC_KEY ""
    CACHE STRING "Ed25519 public key (64 hex digits) that signs the installer; empty: no installer can be verified")
set(PARVELA_CA_BUNDLE ""
    CACHE FILEPATH "PEM bundle of trusted certificate authorities; empty: the platform's certificate store")

set(PARVELA_BUCKET "parvela-listings"
    CACHE STRING "Name of the data bucket in the object store")
set(PARVELA_S3_ENDPOINT ""
    CACHE STRING "Object-store address; empty: the regional AWS endpoint (virtual-hosted); set: that address, path-style")
set(PARVELA_LISTINGS_PORTAL "https://new.land.naver.com"
    CACHE STRING "Base address of the listings portal linked from the map popups")
set(PARVELA_MAP_SERVICE "https://map.naver.com"
    CACHE STRING "Base address of the map service linked from the map popups")
set(PARVELA_BUILDING_REGISTER "https://www.eais.go.kr"
    CACHE STRING "Base address of the building-register viewer linked from the map popups")
set(PARVELA_MAP_TILES "https://tile.openstreetmap.org/{z}/{x}/{y}.png"
    CACHE STRING "Tile address template of the map pages' base map")
set(PARVELA_MAP_ATTRIBUTION "© <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors"
    CACHE STRING "Credit of the tile service (HTML), shown on every map page")

set(PARVELA_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in"
               "${PARVELA_GENERATED_DIR}/build_settings.h" @ONLY)

add_library(parvela_build_settings INTERFACE)
target_include_directories(parvela_build_settings INTERFACE "${PARVELA_GENERATED_DIR}")
