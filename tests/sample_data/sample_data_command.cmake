# Runs parvela-sample-data as the demo does: a usage error exits with 2, a
# small scale writes the bucket layout under the chosen company name.
set(out "${CMAKE_CURRENT_BINARY_DIR}/sample_data_command_out")
file(REMOVE_RECURSE "${out}")
foreach(bad_options "" "--out;${out};--scale;0" "--out;${out};--seed;x" "--out;${out};--size;1")
  execute_process(COMMAND "${PROGRAM}" ${bad_options} RESULT_VARIABLE status ERROR_VARIABLE usage)
  if(NOT status EQUAL 2 OR NOT usage MATCHES "^usage: parvela-sample-data")
    message(FATAL_ERROR "'${bad_options}' gave ${status}: ${usage}")
  endif()
endforeach()
execute_process(COMMAND "${PROGRAM}" --scale 0.001 --seed 3 --out "${out}" --company 한빛부동산
  RESULT_VARIABLE status ERROR_VARIABLE console)
if(NOT status EQUAL 0 OR NOT console MATCHES "^Wrote 90 keys to ")
  message(FATAL_ERROR "generation failed (${status}): ${console}")
endif()
foreach(key "gangnam(light).csv.gz" "강북주차인프라.xlsx" "계약완료추정데이터베이스(강동).xlsx"
            "new/(dong)new2025.12.01.xlsx" "update/한빛부동산/12.01[강남역]100~300만원30~50평-99~99층3`200briefing.txt")
  if(NOT EXISTS "${out}/${key}")
    message(FATAL_ERROR "missing key ${key}")
  endif()
endforeach()
file(REMOVE_RECURSE "${out}")
