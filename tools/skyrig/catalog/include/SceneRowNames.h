// Titles of the scene rows: "Scene: " and the file's name, with as many of its folders in front
// as it takes to tell two files of the same name apart.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> SceneRowNames(const std::vector<std::string>& files);
