if(TARGET PkgConfig::YD_PKG_pugixml AND TARGET PkgConfig::YD_PKG_tinyxml2)
    yd_benchmark(bench_xml SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_xml.cpp
        DEPS xml PkgConfig::YD_PKG_pugixml PkgConfig::YD_PKG_tinyxml2)
endif()
