-- guide_links.lua - a pandoc filter for the Windows zip's HTML guides: a
-- link to one of the project's Markdown files points at its HTML copy beside
-- it, a link to LICENSE at LICENSE.txt, so every link finds its file in the zip.
function Link(link)
  local target, fragment = link.target:match("^([^#]*)(.*)$")
  if target:match("^[%w.-]+%.md$") then
    link.target = target:gsub("%.md$", ".html") .. fragment
  elseif target == "LICENSE" then
    link.target = "LICENSE.txt" .. fragment
  end
  return link
end
