# Script mode: PROTOC --encode=TYPE -IPROTO_DIR FILES... < IN > OUT (see q7_proto_fixture).
string(REPLACE "," ";" files "${FILES}")
execute_process(
  COMMAND ${PROTOC} --encode=${TYPE} -I${PROTO_DIR} ${files}
  WORKING_DIRECTORY ${PROTO_DIR}
  INPUT_FILE ${IN}
  OUTPUT_FILE ${OUT}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "protoc --encode=${TYPE} ${IN} failed: ${err}")
endif()
