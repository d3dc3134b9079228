#include "districts.h"

#include <array>

namespace parvela::sample_data {
namespace {

using Names = std::span<const std::string_view>;

constexpr std::array<std::string_view, 3> kYeoksam{"역삼역", "강남역", "선릉역"};
constexpr std::array<std::string_view, 3> kSamseong{"삼성역", "선정릉역", "봉은사역"};
constexpr std::array<std::string_view, 3> kNonhyeon{"신논현역", "논현역", "학동역"};
constexpr std::array<std::string_view, 2> kSinsa{"신사역", "압구정로데오역"};
constexpr std::array<std::string_view, 2> kCheongdam{"청담역", "강남구청역"};
constexpr std::array<std::string_view, 3> kDaechi{"대치역", "한티역", "학여울역"};
constexpr std::array<std::string_view, 3> kDogok{"도곡역", "매봉역", "양재역"};
constexpr std::array<std::string_view, 3> kGaepo{"개포동역", "대모산입구역", "구룡역"};
constexpr std::array<std::string_view, 1> kApgujeong{"압구정역"};
constexpr std::array<std::string_view, 1> kSuseo{"수서역"};
constexpr std::array<std::string_view, 2> kIrwon{"일원역", "대청역"};

constexpr std::array<Dong, 14> kGangnamDongs{{
    {"역삼동", 37.5006, 127.0364, 18, kYeoksam},
    {"논현동", 37.5112, 127.0283, 14, kNonhyeon},
    {"삼성동", 37.5106, 127.0596, 12, kSamseong},
    {"신사동", 37.5240, 127.0226, 10, kSinsa},
    {"대치동", 37.4993, 127.0617, 10, kDaechi},
    {"청담동", 37.5250, 127.0490, 8, kCheongdam},
    {"도곡동", 37.4885, 127.0455, 6, kDogok},
    {"개포동", 37.4813, 127.0660, 5, kGaepo},
    {"압구정동", 37.5302, 127.0300, 5, kApgujeong},
    {"일원동", 37.4905, 127.0850, 3, kIrwon},
    {"수서동", 37.4875, 127.1020, 3, kSuseo},
    {"세곡동", 37.4650, 127.1050, 3, kSuseo},
    {"자곡동", 37.4740, 127.0985, 2, kSuseo},
    {"율현동", 37.4710, 127.1110, 1, kSuseo},
}};

constexpr std::array<std::string_view, 3> kMia{"미아역", "미아사거리역", "삼양사거리역"};
constexpr std::array<std::string_view, 2> kBeon{"수유역", "미아역"};
constexpr std::array<std::string_view, 3> kSuyu{"수유역", "가오리역", "4·19민주묘지역"};
constexpr std::array<std::string_view, 2> kUi{"북한산우이역", "솔밭공원역"};

constexpr std::array<Dong, 4> kGangbukDongs{{
    {"미아동", 37.6130, 127.0275, 40, kMia},
    {"번동", 37.6345, 127.0325, 20, kBeon},
    {"수유동", 37.6380, 127.0200, 30, kSuyu},
    {"우이동", 37.6600, 127.0120, 10, kUi},
}};

constexpr std::array<std::string_view, 2> kCheonho{"천호역", "강동역"};
constexpr std::array<std::string_view, 2> kSeongnae{"강동구청역", "강동역"};
constexpr std::array<std::string_view, 2> kGil{"길동역", "굽은다리역"};
constexpr std::array<std::string_view, 2> kDunchon{"둔촌동역", "둔촌오륜역"};
constexpr std::array<std::string_view, 1> kAmsa{"암사역"};
constexpr std::array<std::string_view, 2> kMyeongil{"명일역", "굽은다리역"};
constexpr std::array<std::string_view, 1> kGodeok{"고덕역"};
constexpr std::array<std::string_view, 1> kSangil{"상일동역"};
constexpr std::array<std::string_view, 1> kGangil{"강일역"};

constexpr std::array<Dong, 9> kGangdongDongs{{
    {"천호동", 37.5420, 127.1270, 25, kCheonho},
    {"성내동", 37.5300, 127.1280, 20, kSeongnae},
    {"길동", 37.5370, 127.1400, 12, kGil},
    {"둔촌동", 37.5270, 127.1390, 8, kDunchon},
    {"암사동", 37.5510, 127.1300, 10, kAmsa},
    {"명일동", 37.5500, 127.1450, 9, kMyeongil},
    {"고덕동", 37.5560, 127.1550, 7, kGodeok},
    {"상일동", 37.5500, 127.1660, 5, kSangil},
    {"강일동", 37.5630, 127.1740, 4, kGangil},
}};

constexpr std::array<std::string_view, 17> kGangnamRoads{
    "테헤란로", "강남대로", "논현로", "선릉로", "봉은사로",   "언주로", "도산대로", "압구정로", "학동로",
    "삼성로",   "영동대로", "역삼로", "도곡로", "남부순환로", "개포로", "밤고개로", "광평로"};
constexpr std::array<std::string_view, 8> kGangbukRoads{"도봉로",   "삼양로",   "솔매로", "한천로",
                                                        "오패산로", "인수봉로", "4.19로", "삼각산로"};
constexpr std::array<std::string_view, 10> kGangdongRoads{"천호대로", "올림픽로", "양재대로", "성내로",   "구천면로",
                                                          "고덕로",   "상암로",   "동남로",   "진황도로", "명일로"};

constexpr std::array<DistrictFacts, 3> kDistricts{{
    {"강남구", "nam", "gangnam(light).csv.gz", "detail_database.csv.gz", "강남구주차인프라.xlsx",
     "계약완료추정데이터베이스.xlsx", "11680", kGangnamDongs, kGangnamRoads, 0.60, 6.0, 16.0},
    {"강북구", "buk", "gangbuk(light).csv.gz", "detail_database_buk.csv.gz", "강북주차인프라.xlsx",
     "계약완료추정데이터베이스(강북).xlsx", "11305", kGangbukDongs, kGangbukRoads, 0.12, 3.0, 8.0},
    {"강동구", "dong", "gangdong(light).csv.gz", "detail_database_dong.csv.gz", "강동구주차인프라.xlsx",
     "계약완료추정데이터베이스(강동).xlsx", "11740", kGangdongDongs, kGangdongRoads, 0.28, 4.0, 10.0},
}};

}  // namespace

std::span<const DistrictFacts> districts() { return kDistricts; }

}  // namespace parvela::sample_data
