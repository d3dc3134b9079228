// The column names of the listing data, as the data files spell them. Every
// module addresses the listing tables through these names.
#pragma once

#include <string_view>

namespace parvela::listings::col {

// Main listing table (data_base) and its prepared columns.
inline constexpr std::string_view location = "소재지";
inline constexpr std::string_view lot_number = "지번";
inline constexpr std::string_view road_address = "도로명주소";
inline constexpr std::string_view floor = "해당층";
inline constexpr std::string_view total_floors = "총층";
inline constexpr std::string_view exclusive_area = "전용면적";
inline constexpr std::string_view contract_area = "계약면적";
inline constexpr std::string_view footprint = "건축면적";
inline constexpr std::string_view deposit = "보증금";
inline constexpr std::string_view rent = "월세";
inline constexpr std::string_view maintenance_fee = "관리비";
inline constexpr std::string_view listing_link = "매물링크";
inline constexpr std::string_view approval_date = "사용승인일";
inline constexpr std::string_view latitude = "위도";
inline constexpr std::string_view longitude = "경도";
inline constexpr std::string_view building_code = "건물관리코드";
inline constexpr std::string_view station = "지하철역";
inline constexpr std::string_view station_distance = "거리";
inline constexpr std::string_view brokerage = "EV";
inline constexpr std::string_view exclusive_ratio = "전용율";
inline constexpr std::string_view floor_span_index = "연층지수";
inline constexpr std::string_view floor_type = "연층여부";

// Descriptions (detail_database).
inline constexpr std::string_view description = "상세데이터";

// Parking counts (park_database) and the sums add_parking_counts adds.
inline constexpr std::string_view indoor_self_park = "옥내자주식";
inline constexpr std::string_view outdoor_self_park = "옥외자주식";
inline constexpr std::string_view indoor_mechanical = "옥내기계식";
inline constexpr std::string_view outdoor_mechanical = "옥외기계식";
inline constexpr std::string_view self_park_spaces = "자주식주차";
inline constexpr std::string_view mechanical_spaces = "기계식주차";

// Contract estimates (CEL).
inline constexpr std::string_view contract_address = "주소";
inline constexpr std::string_view first_upload = "최초 업로드날짜";
inline constexpr std::string_view estimated_contract = "예상계약시점";

// Result rows of the floor-combination search (totals over a set of floors).
inline constexpr std::string_view total_exclusive_area = "총전용면적";
inline constexpr std::string_view total_rent = "총월세";
inline constexpr std::string_view total_deposit = "총보증금";
inline constexpr std::string_view total_maintenance_fee = "총관리비";
inline constexpr std::string_view floor_count = "층수";
inline constexpr std::string_view nearby_station = "근처역";
inline constexpr std::string_view distance_to_station = "역까지거리";

}  // namespace parvela::listings::col

namespace parvela::listings::floor_class {

inline constexpr std::string_view single = "단층";
inline constexpr std::string_view multi = "연층";
inline constexpr std::string_view whole_building = "전";

}  // namespace parvela::listings::floor_class

namespace parvela::listings::road {

// 도로명주소 of a listing on a back street, and of one without a road-name
// address once the main table is prepared.
inline constexpr std::string_view back_street = "이면도로";
inline constexpr std::string_view no_address = "도로명주소없음";

}  // namespace parvela::listings::road
